#include "common/core/upgrade/WorkFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace workfile {

QString workFilePath(const QString& target, const QString& stem) {
  const QDir folder = QFileInfo(target).absoluteDir();
  return folder.filePath(QStringLiteral("%1.%2.MDB").arg(stem).arg(QCoreApplication::applicationPid()));
}

bool copyTemplate(const QString& templatePath, const QString& work) {
  QFile::remove(work);
  if (!QFile::copy(templatePath, work)) return false;
  return QFile(work).setPermissions(QFile(work).permissions() | QFileDevice::WriteOwner);
}

db::DbResult openWorkFile(db::Connection& connection, const QString& work) {
  db::DbResult r = connection.openFile(work);
  if (r) r = connection.execute(QStringLiteral("pragma journal_mode=memory"));
  if (r) r = connection.execute(QStringLiteral("pragma synchronous=off"));
  return r;
}

namespace {

// Writes the file's data through to the disk.
bool syncToDisk(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
#ifdef Q_OS_WIN
  return _commit(file.handle()) == 0;
#else
  return fsync(file.handle()) == 0;
#endif
}

}  // namespace

bool replaceByRename(const QString& work, const QString& target) {
  if (!syncToDisk(work)) return false;
  // std::filesystem::rename replaces an existing target in one step on POSIX and on Windows alike.
  std::error_code error;
  std::filesystem::rename(QFile::encodeName(work).toStdString(), QFile::encodeName(target).toStdString(), error);
  return !error;
}

}  // namespace workfile
