#include "relmor/source/OpenSourceReader.h"

#include "common/core/upgrade/SqliteSourceReader.h"
#include "relmor/source/MdbSourceReader.h"

namespace relmor {

std::unique_ptr<upgrade::SourceReader> openSourceReader(const QString& path, const QString& password,
                                                        db::DbResult* error) {
  db::DbResult result = db::DbResult::failure(QStringLiteral("无法识别的数据库文件格式"));
  std::unique_ptr<upgrade::SourceReader> reader;
  switch (upgrade::detectSourceFormat(path)) {
    case upgrade::SourceFormat::DatabaseFile:
      reader = upgrade::SqliteSourceReader::open(path, password, &result);
      break;
    case upgrade::SourceFormat::Jet3:
    case upgrade::SourceFormat::Jet4:
      reader = MdbSourceReader::open(path, &result);
      break;
    case upgrade::SourceFormat::Unknown:
      break;
  }
  if (error) *error = reader ? db::DbResult::success() : result;
  return reader;
}

}  // namespace relmor
