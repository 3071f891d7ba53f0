/*
 * Checks areas from the database against an administrative district, either for one case or for
 * all licences of the district. Both ways read the area strings through mainConn, prepare a
 * DistrictBound from the map database and library, and ask it about each area. districtVerdict
 * returns its messages for the caller to show, while Check_Bound_All collects failing rows and
 * writes them to a file. The national code 100000 ends both before a district is prepared.
 */
#include "veltrane/spatial/DistrictCheck.h"

#include "common/core/db/DbErrorText.h"
#include "veltrane/spatial/DistrictBound.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/Message.h"

#include <cmath>

namespace spatial {

namespace {

const QString kTitle = QStringLiteral("矿区越界检查");

// The column that names the case in messages differs by table; a table not listed here falls back
// to the mine name.
QString nameColumnOf(const QString& table) {
  if (table == schema::kPlanningAreaTable) return QStringLiteral("区域名称");
  if (table == schema::kDelineationTable) return QStringLiteral("矿区名称");
  return schema::kMineName;
}

forms::SpatialVerdict notRun(const ui::Message& reason) {
  return {forms::SpatialVerdict::Outcome::NotRun, {reason}};
}

}  // namespace

// An entry such as "530102 name" gives 530102. The text after the sixth character plays no part.
qint32 districtCodeOf(const QString& entry) {
  return qint32(std::lround(vb::val(entry.left(6))));
}

// The three pointers in services must be set, since they are used without a test. The early
// returns with an empty verdict are the silent passes.
forms::SpatialVerdict districtVerdict(const DistrictServices& services, const QString& table, qint32 sqxh, int mode) {
  const QString name = nameColumnOf(table);
  const auto rows = services.mainConn->query(QStringLiteral("select ") + name + QStringLiteral(",区域坐标 from ") +
                                                 table + QStringLiteral(" where 申请序号=?"),
                                             {sqxh});
  if (!rows) return notRun({db::errorText(rows.error()), QStringLiteral("错误"), ui::MsgIcon::Critical});
  if (rows.isEmpty()) return {};
  const db::Record& row = rows.at(0);
  const QString area = row.text(schema::kAreaCoords);
  // Exactly 10 characters still passes unchecked; 11 is the first length that is tested.
  if (row.isNull(schema::kAreaCoords) || area.size() <= 10) return {};
  const QString head = QStringLiteral("【") + db::FieldText(row, name) + QStringLiteral("】");
  const qint32 code = districtCodeOf(services.unitCode);
  if (code == 100000) return {};
  const DistrictBound district = DistrictBound::prepare(*services.library, *services.mapDb, code);
  if (district.status() == DistrictBound::Status::ReadFailed)
    return notRun({db::errorText(district.readFailure()), QStringLiteral("错误"), ui::MsgIcon::Critical});
  // In other modes a district without a figure goes on to contains, which returns true for it, so
  // the case passes without a message.
  if (district.status() == DistrictBound::Status::NoTable ||
      (mode == 1 && district.status() == DistrictBound::Status::NoFigure))
    return notRun({district.missingText(), QStringLiteral("提示"), ui::MsgIcon::Critical});
  forms::SpatialVerdict verdict;
  // This message is added ahead of the outcome, so the user can get both, in that order.
  if (district.invalidEntity())
    verdict.messages << ui::Message{QStringLiteral("实体非法"), QString(), ui::MsgIcon::None};
  if (!district.contains(area)) {
    verdict.outcome = forms::SpatialVerdict::Outcome::Refused;
    verdict.messages << ui::Message{head + QStringLiteral("跨出本级行政区界"), kTitle, ui::MsgIcon::Critical};
  } else if (mode == 1) {
    verdict.messages << ui::Message{head + QStringLiteral("矿区越界检验通过!"), kTitle, ui::MsgIcon::Information};
  }
  return verdict;
}

// Each early return after the national code sets a result and a message and leaves the hit file
// untouched. Only the write at the end replaces it.
BoundAllOutcome Check_Bound_All(const DistrictServices& services, qint32 code, const QString& hitFile,
                                const std::function<void(int value, int maximum)>& progress) {
  BoundAllOutcome out;
  if (code == 100000) return out;
  const DistrictBound district = DistrictBound::prepare(*services.library, *services.mapDb, code);
  if (district.status() == DistrictBound::Status::ReadFailed) {
    out.result = BoundAllResult::Error;
    out.message = district.readFailure().message;
    return out;
  }
  // The national code has already returned, so what remains here is a missing table or a missing
  // figure; both are told with the same text.
  if (district.status() != DistrictBound::Status::Found) {
    out.result = BoundAllResult::DistrictMissing;
    out.message = district.missingText();
    return out;
  }
  // The prefix limits the rows to the district: 530100 reads licences like "5301%", 530000 those
  // like "53%".
  const auto rows = services.mainConn->query(QStringLiteral("select 区域坐标,申请序号 from ") + schema::kRegisterTable +
                                                 QStringLiteral(" where 许可证号 like ?"),
                                             {districtPrefixOf(code) + QLatin1Char('%')});
  if (!rows) {
    out.result = BoundAllResult::Error;
    out.message = rows.error().message;
    return out;
  }
  // Progress counts one step more than there are rows and starts at 2: three rows report 2, 3 and
  // 4 of 4, so the last row reaches the maximum.
  const int maximum = int(rows.rowCount()) + 1;
  for (int i = 0; i < rows.rowCount(); ++i) {
    const db::Record& row = rows.at(i);
    const QString area = db::FieldText(row, schema::kAreaCoords);
    // Rows with an empty area are skipped, not counted as failures.
    if (!area.isEmpty() && !district.contains(area))
      out.lines << schema::kRegisterTable + QLatin1Char(',') + db::FieldText(row, schema::kCaseSerial);
    if (progress) progress(i + 2, maximum);
  }
  // The file is written even with no lines, which clears the hits of an earlier run. If writing
  // fails, the result becomes Error but the lines stay in the outcome.
  if (!TextFile::writeLines(hitFile, out.lines).ok()) {
    out.result = BoundAllResult::Error;
    out.message = QStringLiteral("无法写入文件：") + hitFile;
    return out;
  }
  out.result = out.lines.isEmpty() ? BoundAllResult::Passed : BoundAllResult::Failed;
  return out;
}

}  // namespace spatial
