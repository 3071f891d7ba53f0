/*
 * Detects a source file's format from its first 32 bytes and opens the matching reader. The file
 * name plays no part, and a file that cannot be opened counts as unknown.
 */
#include "relmor/source/SourceReader.h"

#include "relmor/source/MdbSourceReader.h"
#include "relmor/source/SqliteSourceReader.h"

#include <QFile>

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
  // The size check comes first because byte 0x14 is read below, which needs at least 21 bytes.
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

std::unique_ptr<SourceReader> openSourceReader(const QString& path, const QString& password, db::DbResult* error) {
  // Starts as the unknown-format failure, so that case needs no code of its own; a reader's open
  // is given the same variable for its own error.
  db::DbResult result = db::DbResult::failure(QStringLiteral("无法识别的数据库文件格式"));
  std::unique_ptr<SourceReader> reader;
  switch (detectSourceFormat(path)) {
    case SourceFormat::DatabaseFile:
      reader = SqliteSourceReader::open(path, password, &result);
      break;
    case SourceFormat::Jet3:
    case SourceFormat::Jet4:
      reader = MdbSourceReader::open(path, &result);
      break;
    case SourceFormat::Unknown:
      break;
  }
  // Whether a reader exists decides the outcome, not what is left in result; error may be null.
  if (error) *error = reader ? db::DbResult::success() : result;
  return reader;
}
