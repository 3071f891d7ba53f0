#pragma once
// Synthetic mining-right registers for the benchmarks: rows of 采矿申请登记 with realistic values,
// the same for the same seed and 申请序号 whatever order they are made in.
//
// The rights lie inside one province (longitude 108.8 to 114.2, latitude 24.6 to 30.1 degrees),
// half of them clustered around mining districts. About 94 % are registered (项目类型 1010, 1020, 1030, 1040 or
// 1060, with a unique 13-character licence number of one of the province's 14 authorities and a
// year 2000 to 2024) and the rest pending (项目类型 10 or Null, no licence number). Areas have one
// to three blocks (a third block is sometimes a cut-out inside the first); about 70 % are in packed
// degrees and 30 % in Gauss plane metres of a 3-degree (zones 36 to 38) or 6-degree (zones 19, 20)
// zone; about 7 % are placed over an earlier right's area.

#include "common/core/db/DbError.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace db {
class Connection;
}

namespace bench {

/// The area of one synthetic right.
struct SyntheticArea {
  QString coord;       // the AreaCoord text, every token followed by ","
  bool plane = false;  // Gauss plane metres (else packed degrees)
  int blocks = 0;
  double west = 0;  // bounding box in decimal degrees, as 东经起, 东经止, 北纬起, 北纬止 hold it
  double east = 0;
  double south = 0;
  double north = 0;
  double areaKm2 = 0;         // counted blocks less cut-outs, km², four decimals
  double upperElevation = 0;  // of the first block, metres
  double lowerElevation = 0;
};

class RegisterGenerator {
 public:
  static constexpr quint64 kDefaultSeed = 20240611;
  static constexpr int kDefaultRows = 100000;
  /// Rows the licence numbering can keep unique (14 authorities × 25 years × 9 999 serials).
  static constexpr int kMaxRows = 14 * 25 * 9999;

  explicit RegisterGenerator(quint64 seed = kDefaultSeed);

  /// Column names of 采矿申请登记 in their declared order: the order of row()'s values.
  static QStringList columns();
  /// "insert into 采矿申请登记 (every column) values (?, ...)": binds row()'s values.
  static QString insertSql();

  /// The row of 申请序号 serial (1 .. kMaxRows), one value per column in declared order; Null where the
  /// generator fills nothing (矿权终止时间, most 备注).
  QVariantList row(int serial) const;
  /// The area of the row.
  SyntheticArea area(int serial) const;
  /// 项目类型 of the row: 10 or 0 (stored as Null) for a pending application, else above 1000.
  int projectType(int serial) const;
  /// 许可证号 of the row; empty for a pending application, which has none yet.
  QString licenceNo(int serial) const;

  /// Adds the rows firstSerial .. firstSerial + count - 1 to 采矿申请登记 of the open connection,
  /// in one transaction (nothing is kept when a row fails).
  db::DbResult append(db::Connection& connection, int count, int firstSerial = 1) const;

  /// Makes a register file at path: a copy of the template holding rows 1 .. count. Fails when the
  /// file exists or count is outside 0 .. kMaxRows; a half-made file is removed.
  db::DbResult writeFile(const QString& path, int count) const;

 private:
  struct Place {
    double lon = 0;  // decimal degrees
    double lat = 0;
  };
  /// The centre of the row's area.
  Place site(int serial) const;

  quint64 mSeed;
  std::vector<Place> mDistricts;  // centres of the mining districts
};

}  // namespace bench
