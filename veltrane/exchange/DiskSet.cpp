/*
 * Spreads a database file over a series of floppy disks and puts such a series back together as
 * one file. Writing goes disk by disk through prompt, room check, part and marker, and the first
 * of these that is given up ends the run. Reading takes the number of disks from the first marker
 * and appends the parts in ascending order, so the length of the scratch file is the place where
 * the next part begins. Both directions move their data through copyBytes and offer a retry
 * through askRetry.
 */
#include "veltrane/exchange/DiskSet.h"
#include "veltrane/exchange/ExchangeTexts.h"

#include "common/core/helpers/FileHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/RunDisplay.h"
#include "veltrane/exchange/FloppyDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace exchange {

namespace {

// Only Cancel counts as a refusal; after a different answer the caller goes on.
bool okOrCancel(QWidget* parent, const QString& text, ui::MsgIcon icon) {
  return ui::show(parent, {text, kTitle, icon, ui::MsgButtons::OkCancel, ui::MsgAnswer::Ok}) != ui::MsgAnswer::Cancel;
}

// "…！ # ", the error's number with a blank before it, a line break and its description; true: retry.
bool askRetry(QWidget* parent, const QString& heading, const QFileDevice& file) {
  const QString text =
      heading + QStringLiteral(" ") + QString::number(int(file.error())) + QStringLiteral("\r") + file.errorString();
  return ui::show(parent, {text, QStringLiteral("错误提示"), ui::MsgIcon::Critical, ui::MsgButtons::RetryCancel,
                           ui::MsgAnswer::Retry}) == ui::MsgAnswer::Retry;
}

// Copies length bytes from one open file to another in blocks of 4,096 bytes.
bool copyBytes(QFile& from, QFile& to, qint64 length, upgrade::RunDisplay& display) {
  QByteArray block;
  while (length > 0) {
    // The last block is cut to what is left: 10,000 bytes go as 4,096, 4,096 and 1,808.
    block = from.read(std::min(length, DiskSet::kBlock));
    // A source that ends before length bytes gives an empty block and fails here; without this
    // test length would stop shrinking and the loop would not end.
    if (block.isEmpty() || to.write(block) != block.size()) return false;
    length -= block.size();
    display.stepProgress();
  }
  return true;
}

QString writeHeading() {
  return QStringLiteral("写软盘时出错！ # ");
}

QString readHeading() {
  return QStringLiteral("读磁盘文件时发生错误！ # ");
}

}  // namespace

int DiskSet::diskCount(qint64 size) {
  // Rounds up: 1,400,000 bytes take one disk and 1,400,001 take two. An empty file still gets one.
  return int(std::max<qint64>(1, (size + kPartSize - 1) / kPartSize));
}

QString DiskSet::partName(const QString& target, int n) {
  if (n == 1) return target;
  // For data.mdb, disk 2 gets data.02M and disk 10 gets data.10M.
  return files::ChangeFileExt(target, QStringLiteral("%1M").arg(n, 2, 10, QLatin1Char('0')));
}

QString DiskSet::markerPath(const QString& target, int n) {
  return QFileInfo(target).absoluteDir().filePath(QStringLiteral("DISK") + QString::number(n));
}

int DiskSet::disksNamedBy(const QString& markerLine) {
  // For "1/3" and its line break, the text before a comma is trimmed to "1/3", and what follows
  // the slash gives 3.
  const QString item = markerLine.section(u',', 0, 0).trimmed();
  const qsizetype slash = item.indexOf(u'/');
  const QString count = slash >= 0 ? item.mid(slash + 1) : item;
  // The leading number of the text; a text that does not begin with one counts 0.
  qsizetype end = 0;
  while (end < count.size() && (count.at(end).isDigit() || count.at(end) == u'.')) ++end;
  // A text such as "1.2.3" passes the scan above but not the conversion, and counts 0 as an empty
  // one does.
  bool ok = false;
  const double value = count.left(end).toDouble(&ok);
  return ok ? int(std::lround(value)) : 0;
}

bool DiskSet::askForDisk(int n, int total) {
  const QString text = n == 1
                           ? QStringLiteral("数据库导出需要") + QString::number(total) +
                                 QStringLiteral("张软盘，\n\r   请插入第一张格式化空盘到驱动器!")
                           : QStringLiteral("请插入第") + QString::number(n) + QStringLiteral("张格式化空盘到驱动器!");
  return okOrCancel(mParent, text, ui::MsgIcon::Information);
}

bool DiskSet::waitForRoom(const QString& part) {
  for (;;) {
    const std::optional<qint64> free = mDrive.freeBytes(part);
    // The limit is the same for a short last part. It lies 40,000 bytes above the largest part,
    // which leaves room for the marker.
    if (free && *free >= kLeastFree) return true;
    const QString text =
        free ? QStringLiteral("该磁盘空间不足或有损坏,换盘重试?") : QStringLiteral("磁盘未准备好,重试?");
    if (!okOrCancel(mParent, text, ui::MsgIcon::Question)) return false;
  }
}

bool DiskSet::writePart(const QString& source, qint64 offset, qint64 length, const QString& part) {
  for (;;) {
    // Both files are opened anew on each attempt, so reading starts again at offset and Truncate
    // drops what a failed attempt left.
    QFile from(source);
    QFile to(part);
    const bool done = from.open(QIODevice::ReadOnly) && from.seek(offset) &&
                      to.open(QIODevice::WriteOnly | QIODevice::Truncate) && copyBytes(from, to, length, mDisplay) &&
                      to.flush();
    if (done) return true;
    // Retry writes the whole part again, so that no block is left out.
    if (!askRetry(mParent, writeHeading(), to.error() != QFileDevice::NoError ? to : from)) return false;
  }
}

bool DiskSet::writeMarker(const QString& target, int n, int total) {
  for (;;) {
    QFile marker(markerPath(target, n));
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        marker.write(QStringLiteral("%1/%2\r\n").arg(n).arg(total).toLatin1()) > 0 && marker.flush())
      return true;
    if (!askRetry(mParent, writeHeading(), marker)) return false;
  }
}

void DiskSet::split(const QString& source, const QString& target) {
  const qint64 size = files::GetFileLength(source);
  const int total = diskCount(size);
  // Refusing the first disk ends the run before the progress display is started.
  if (!askForDisk(1, total)) return;
  mDisplay.startProgress(std::max<qint64>(1, (size + kBlock - 1) / kBlock));
  for (int n = 1; n <= total; ++n) {
    if (n > 1 && !askForDisk(n, total)) break;
    const QString part = partName(target, n);
    if (!waitForRoom(part)) break;
    mDisplay.setBusy(true);
    // With 3,000,000 bytes, disk 3 starts at 2,800,000 and takes the remaining 200,000. The marker
    // is written only after its part is complete.
    const qint64 offset = (n - 1) * kPartSize;
    const bool written =
        writePart(source, offset, std::min(kPartSize, size - offset), part) && writeMarker(target, n, total);
    mDisplay.setBusy(false);
    if (!written) break;
  }
  mDisplay.hideProgress();
}

bool DiskSet::appendPart(const QString& part, const QString& scratch) {
  for (;;) {
    QFile from(part);
    QFile to(scratch);
    // The parts already joined end here. ReadWrite keeps them, where WriteOnly alone would empty
    // the file.
    const qint64 start = QFileInfo(scratch).size();
    const bool done = from.open(QIODevice::ReadOnly) && to.open(QIODevice::ReadWrite) && to.seek(start) &&
                      copyBytes(from, to, from.size(), mDisplay) && to.flush();
    if (done) return true;
    to.resize(start);  // Retry appends the whole part again, so that no block is left out or doubled.
    if (!askRetry(mParent, readHeading(), from.error() != QFileDevice::NoError ? from : to)) return false;
  }
}

QString DiskSet::join(const QString& fileName, const QString& scratch) {
  QFile first(markerPath(fileName, 1));
  const int total = first.open(QIODevice::ReadOnly) ? disksNamedBy(QString::fromLatin1(first.readLine())) : 0;
  if (total < 1) return fileName;
  // appendPart writes after whatever scratch holds, so a file left from an earlier run must go
  // first.
  QFile::remove(scratch);
  if (QFile created(scratch); !created.open(QIODevice::WriteOnly)) {
    askRetry(mParent, readHeading(), created);
    return {};
  }
  for (int n = 1; n <= total; ++n) {
    const QString part = partName(fileName, n);
    // The prompt comes only when the part is not found, so a set copied into one folder joins
    // without questions. After OK the part is not looked for again; appendPart tries to open it
    // and offers the retry.
    if (!files::FileExists(part) &&
        !okOrCancel(mParent, QStringLiteral("请插入第") + QString::number(n) + QStringLiteral("张软盘到驱动器中!"),
                    ui::MsgIcon::Information)) {
      QFile::remove(scratch);
      return {};
    }
    if (!appendPart(part, scratch)) {
      QFile::remove(scratch);
      return {};
    }
  }
  return scratch;
}

}  // namespace exchange
