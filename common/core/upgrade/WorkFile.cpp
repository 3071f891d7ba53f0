#include "common/core/upgrade/WorkFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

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

bool replaceByRename(const QString& work, const QString& target) {
  // std::filesystem::rename replaces an existing target in one step on POSIX and on Windows alike.
  std::error_code error;
  std::filesystem::rename(QFile::encodeName(work).toStdString(), QFile::encodeName(target).toStdString(), error);
  return !error;
}

}  // namespace workfile
