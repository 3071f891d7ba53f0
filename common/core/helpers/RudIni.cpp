#include "common/core/helpers/RudIni.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/ProgramFolder.h"

namespace config {

namespace {
const QString kSection = QStringLiteral("[采矿权]");
}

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
  return settings;
}

TextFile::Result writeRudIni(const QString& path, const RudIni& settings) {
  return TextFile::writeLines(path,
                              {kSection, settings.isOdbc ? QStringLiteral("ISODBC=YES") : QStringLiteral("ISODBC=NO"),
                               QStringLiteral("DSN=") + settings.dsn, QStringLiteral("GDSN=") + settings.mapLibFile});
}

QString rudIniPath() {
  return ProgramFolder::filePath(QStringLiteral("rud.ini"));
}

}  // namespace config
