/*
 * Chooses the reader from the detected format: Jet 3 and Jet 4 share one, which is not given the
 * password, and an unknown format ends in a failure without trying any reader.
 */
#include "relmor/source/OpenSourceReader.h"

#include "common/core/upgrade/SqliteSourceReader.h"
#include "relmor/source/MdbSourceReader.h"

namespace relmor {

upgrade::OpenedReader openSourceReader(const QString& path, const QString& password) {
  switch (upgrade::detectSourceFormat(path)) {
    case upgrade::SourceFormat::DatabaseFile:
      return upgrade::SqliteSourceReader::open(path, password);
    case upgrade::SourceFormat::Jet3:
    case upgrade::SourceFormat::Jet4:
      return MdbSourceReader::open(path);
    case upgrade::SourceFormat::Unknown:
      break;
  }
  return db::DbResult::failure(QStringLiteral("无法识别的数据库文件格式"));
}

}  // namespace relmor
