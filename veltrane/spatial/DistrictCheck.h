#pragma once
// The district check of one case (Check_Project_Bound: its verdict and what the user is told of it)
// and Check_Bound_All (every licence of a district against that district, the failing rows written
// to the hit file).

#include "forms/cases/SpatialVerdict.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}
namespace mapengine {
class MapLibrary;
}

namespace spatial {

struct DistrictServices {
  db::Connection* mainConn = nullptr;              // the register
  db::Connection* mapDb = nullptr;                 // the map attribute database (district tables)
  const mapengine::MapLibrary* library = nullptr;  // the map library (district figures)
  QString unitCode;                                // the authority: six-digit code, a blank, the name
};

/// Checks the case (table, sqxh) against the district of unitCode. mode 1 announces a pass too
/// ("矿区越界检验通过!"); any other mode only a failure ("跨出本级行政区界", Refused). Passes without a
/// word for a missing row, an area of 10 characters or fewer, or the national code 100000. A read
/// failure and a missing district layer table ("行政区【..】图形面元未生成！") are NotRun with their
/// text; with mode 1 a district without a figure is told the same way instead of a pass. Shows nothing.
forms::SpatialVerdict districtVerdict(const DistrictServices& services, const QString& table, qint32 sqxh, int mode);

enum class BoundAllResult {
  Passed,           // no row left the district (also for the code 100000, nothing read)
  Failed,           // rows left it: their lines are in the hit file
  DistrictMissing,  // the district's figure was not found: nothing was checked (told once)
  Error             // the register could not be read or the hit file not written
};

struct BoundAllOutcome {
  BoundAllResult result = BoundAllResult::Passed;
  QStringList lines;  // the hit lines written: "采矿申请登记,<申请序号>"
  QString message;    // DistrictMissing and Error: the text for the user
};

/// Check_Bound_All: the rows of 采矿申请登记 whose 许可证号 begins with the district's prefix, each
/// area with a value tested against the district (looked up and prepared once). The hit file is
/// replaced with one line per failing row (emptied when none fails); it is left alone for the
/// national code and a missing district. progress(value, maximum) follows the rows.
BoundAllOutcome Check_Bound_All(const DistrictServices& services, qint32 code, const QString& hitFile,
                                const std::function<void(int value, int maximum)>& progress = {});

/// The district code of an entry: the numeric value of its first six characters, rounded.
qint32 districtCodeOf(const QString& entry);

}  // namespace spatial
