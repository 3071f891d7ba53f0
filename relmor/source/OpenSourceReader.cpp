#include "relmor/source/OpenSourceReader.h"

#include "common/core/upgrade/SqliteSourceReader.h"
#include "relmor/source/MdbSourceReader.h"

namespace relmor {

std::unique_ptr<SourceReader> openSourceReader(const QString& path, const QString& password, db::DbResult* error) {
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
  if (error) *error = reader ? db::DbResult::success() : result;
  return reader;
}

}  // namespace relmor
