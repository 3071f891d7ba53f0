#include "veltrane/map/HitFile.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/core/text/TextFile.h"

namespace HitFile {

QString path() {
  return ProgramFolder::filePath(QStringLiteral("kyqwk.txt"));
}

bool write(const QString& file, const QStringList& lines) {
  return TextFile::writeLines(file, lines).ok();
}

std::optional<Hit> parse(const QString& line) {
  const qsizetype comma = line.indexOf(QLatin1Char(','));
  if (comma < 0) return std::nullopt;
  return Hit{line.left(comma), line.mid(comma + 1)};
}

}  // namespace HitFile
