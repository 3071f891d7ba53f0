#include "veltrane/exchange/FloppyDrive.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace exchange {

namespace {

constexpr qint64 kLargestFloppy = 2'949'120;  // 2.88 MB

// The storage of the folder the path names a file in.
QStorageInfo storageOf(const QString& path) {
  return QStorageInfo(QFileInfo(path).absolutePath());
}

}  // namespace

bool SystemFloppyDrive::isFloppyTarget(const QString& path) const {
  const QString drive = path.trimmed().left(2).toUpper();
#ifdef Q_OS_WIN
  if (drive == QStringLiteral("A:") || drive == QStringLiteral("B:")) return true;
#endif
  const QStorageInfo storage = storageOf(path);
  if (!storage.isValid() || !storage.isReady() || storage.isRoot()) return false;
  // A mounted floppy: a small volume of a removable device.
  const QByteArray device = storage.device();
  const bool removableDevice = device.startsWith("/dev/fd") || device.startsWith("/dev/sd");
  return removableDevice && storage.bytesTotal() > 0 && storage.bytesTotal() <= kLargestFloppy;
}

std::optional<qint64> SystemFloppyDrive::freeBytes(const QString& path) const {
  const QStorageInfo storage = storageOf(path);
  if (!storage.isValid() || !storage.isReady()) return std::nullopt;
  return storage.bytesAvailable();
}

}  // namespace exchange
