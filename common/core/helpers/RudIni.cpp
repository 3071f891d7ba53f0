#include "common/core/helpers/RudIni.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace config {

namespace {

const QString kSection = QStringLiteral("[采矿权]");

// A map library named in a store's own form ("<kind>:<name>", such as odbc:<schema>, the kind at
// least two letters so that a drive never reads as one) rather than by a file's path.
bool namesNoFile(const QString& gdsn) {
  static const QRegularExpression storeForm(QStringLiteral("^[A-Za-z][A-Za-z0-9_]+:"));
  return storeForm.match(gdsn).hasMatch();
}

// A file named relative to the folder of rud.ini, as a full path; a full path and an empty name as
// they stand.
QString fromFolder(const QDir& folder, const QString& file) {
  if (file.isEmpty() || QDir::isAbsolutePath(file)) return file;
  return QDir::cleanPath(folder.absoluteFilePath(file));
}

// A file inside the folder of rud.ini (or below it) by its name relative to the folder, so that the
// folder may be copied or moved whole; any other file by its full path.
QString toFolder(const QDir& folder, const QString& file) {
  if (file.isEmpty() || !QDir::isAbsolutePath(file)) return file;
  const QString relative = folder.relativeFilePath(QDir::cleanPath(file));
  if (relative.isEmpty() || relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative)) return file;
  return QDir::toNativeSeparators(relative);
}

QDir folderOf(const QString& iniPath) {
  return QFileInfo(iniPath).absoluteDir();
}

}  // namespace

RudIni readRudIni(const QString& path) {
  RudIni settings;
  const TextFile::ReadResult file = TextFile::readLines(path);
  if (!file.result.ok()) return settings;
  bool inSection = false;
  for (const QString& raw : file.lines) {
    const QString line = strings::TrimBlanks(raw);
    if (line.startsWith(u'\'')) continue;
    if (!inSection) {
      if (line != kSection) return RudIni{};
      inSection = true;
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    const QString key = line.left(eq).toUpper();
    const QString value = line.mid(eq + 1);
    if (key == QLatin1String("ISODBC"))
      settings.isOdbc = value.toUpper() == QLatin1String("YES");
    else if (key == QLatin1String("DSN"))
      settings.dsn = value;
    else if (key == QLatin1String("GDSN"))
      settings.mapLibFile = value;
  }
  const QDir folder = folderOf(path);
  if (!settings.isOdbc) settings.dsn = fromFolder(folder, settings.dsn);
  if (!namesNoFile(settings.mapLibFile)) settings.mapLibFile = fromFolder(folder, settings.mapLibFile);
  return settings;
}

TextFile::Result writeRudIni(const QString& path, const RudIni& settings) {
  const QDir folder = folderOf(path);
  const QString dsn = settings.isOdbc ? settings.dsn : toFolder(folder, settings.dsn);
  const QString library =
      namesNoFile(settings.mapLibFile) ? settings.mapLibFile : toFolder(folder, settings.mapLibFile);
  return TextFile::writeLines(path,
                              {kSection, settings.isOdbc ? QStringLiteral("ISODBC=YES") : QStringLiteral("ISODBC=NO"),
                               QStringLiteral("DSN=") + dsn, QStringLiteral("GDSN=") + library});
}

QString rudIniPath() {
  return ProgramFolder::filePath(QStringLiteral("rud.ini"));
}

}  // namespace config
