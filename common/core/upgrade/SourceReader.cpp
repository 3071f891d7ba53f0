/*
 * Recognises a source file by its leading bytes and looks up table names in a reader's list.
 * Detection needs no reader, so it can run before one is chosen.
 */
#include "common/core/upgrade/SourceReader.h"

#include <QFile>

namespace upgrade {

bool SourceReader::tableExists(const QString& table) {
  return tables().contains(table, Qt::CaseSensitive);
}

SourceFormat detectSourceFormat(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return SourceFormat::Unknown;
  const QByteArray head = file.read(0x20);
  if (head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return SourceFormat::DatabaseFile;
  // Jet: page 0 starts with 00 01 00 00 and "Standard Jet DB" at offset 4; the version at 0x14.
  static const QByteArray jet = QByteArray("\x00\x01\x00\x00Standard Jet DB", 19);
  // The version byte at 0x14 needs at least 0x15 bytes; a shorter file must leave here, before
  // head.at.
  if (head.size() < 0x15 || !head.startsWith(jet)) return SourceFormat::Unknown;
  switch (head.at(0x14)) {
    case 0:
      return SourceFormat::Jet3;
    case 1:
      return SourceFormat::Jet4;
    default:
      return SourceFormat::Unknown;
  }
}

}  // namespace upgrade
