/*
 * Looks up a type's printed heading in an optional text file and falls back to the type itself
 * when the file cannot be read or holds no matching line.
 */
#include "veltrane/documents/DocumentHead.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/core/text/TextFile.h"

#include <QFileInfo>

namespace documents {

QString docHeadFileName() {
  return QStringLiteral("采矿权公文文头.txt");
}

QString docHeadFromLines(const QStringList& lines, const QString& type) {
  const QString key = QLatin1Char('[') + type + QLatin1Char(']');
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    // With the line "[A:B]：C" the key is "[A:B]" and the heading "C"; taking the ASCII colon first
    // would cut the key to "[A".
    qsizetype separator = line.indexOf(QChar(0xFF1A));  // the full-width colon wins wherever it stands
    if (separator < 0) separator = line.indexOf(QLatin1Char(':'));
    if (separator < 0) continue;
    if (line.left(separator) == key) return line.mid(separator + 1);
  }
  return type;
}

QString Get_DocHead(const QString& type) {
  const QString path = ProgramFolder::filePath(docHeadFileName());
  if (!QFileInfo(path).isFile()) return type;
  const TextFile::ReadResult read = TextFile::readLines(path);
  if (!read.result.ok()) return type;
  return docHeadFromLines(read.lines, type);
}

}  // namespace documents
