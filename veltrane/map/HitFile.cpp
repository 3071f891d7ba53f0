/*
 * Stores the hits of a map query as text lines and takes them apart again, forEachKey relying on
 * parse for each line.
 */
#include "veltrane/map/HitFile.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/core/runtime/VbNumbers.h"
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
  // Only the first comma divides: "A,12,3" gives the layer "A" and the key "12,3". Spaces stay in
  // both parts, so callers trim the key themselves.
  return Hit{line.left(comma), line.mid(comma + 1)};
}

bool forEachKey(const QStringList& lines, const QString& layer, const std::function<bool(qint64 key)>& visit) {
  for (const QString& line : lines) {
    const std::optional<Hit> hit = parse(line);
    if (!hit) return false;
    if (hit->layer != layer) continue;
    if (!vb::isNumeric(hit->key) || !visit(hit->key.trimmed().toLongLong())) return false;
  }
  return true;
}

}  // namespace HitFile
