/*
 * Picks the CK, TK and YQ lines out of rudCHECK.ini; repeated keys are kept, and an unreadable
 * file gives an empty list.
 */
#include "veridane/shell/RudCheckIni.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/text/TextFile.h"

namespace veridane {

QList<CheckDatabaseEntry> readRudCheckIni(const QString& path) {
  QList<CheckDatabaseEntry> entries;
  const TextFile::ReadResult file = TextFile::readLines(path);
  if (!file.result.ok()) return entries;
  for (const QString& raw : file.lines) {
    const QString line = strings::TrimBlanks(raw);
    if (line.startsWith(u'\'')) continue;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    // Blanks before "=" stay in the key: "ck=D:/a.mdb" gives CK with D:/a.mdb, while "CK
    // =D:/a.mdb" matches no key.
    const QString key = line.left(eq).toUpper();
    if (key == QLatin1String("CK") || key == QLatin1String("TK") || key == QLatin1String("YQ"))
      entries.append({key, line.mid(eq + 1)});
  }
  return entries;
}

QString rudCheckIniPath() {
  return ProgramFolder::filePath(QStringLiteral("rudCHECK.ini"));
}

}  // namespace veridane
