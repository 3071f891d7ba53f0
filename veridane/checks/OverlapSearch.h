#pragma once
// Find_Overlap: does the area of the project under check overlap another project? Candidates come
// from the own registration database and the attached external databases (mining rights, then
// exploration rights, then oil and gas), first by their stored extent against the checked area's
// extent, then by the grid-cell test of the two regions. The checked project and every overlapping
// record are left in the overlap list (entry 0 the checked project).

#include "common/core/db/DbError.h"
#include "common/core/db/Record.h"
#include "veridane/checks/AreaRegion.h"
#include "veridane/checks/AreaStrCheck.h"
#include "veridane/checks/CheckState.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace veridane::checks {

/// The first row of a key, with the region of its 区域坐标 in the numbered layout.
struct KeyRow {
  db::Record row;
  std::optional<GridRegion> numberedRegion;
};

/// The rows a search reads. The default answers every search with queries (the extent compared in
/// SQL); LoadedOverlapRows reads each table once and answers from memory with the same rows.
class OverlapRows {
 public:
  /// The region of the row's 区域坐标 (without line breaks), made on first use.
  using RegionOf = std::function<const AreaRegionResult&()>;
  using Visit = std::function<bool(const db::Record& row, const RegionOf& region)>;
  virtual ~OverlapRows() = default;
  /// The first row of the table whose keyField equals key; none when there is no such row.
  virtual db::DbResult firstRow(db::Connection& connection, const QString& table, const QString& keyField,
                                const QVariant& key, std::optional<KeyRow>& found) = 0;
  /// Visits, in the database's order, every row of the table whose stored extent (东经起 … 北纬止)
  /// meets the extent as the search's SQL compares them; numbered is the layout of its 区域坐标.
  virtual db::DbResult candidates(db::Connection& connection, const QString& table, bool numbered,
                                  const AreaExtent& extent, const Visit& visit) = 0;
  /// Reads the table ahead of its first search, where the rows keep tables; a failure is left for
  /// the search to meet.
  virtual void load(db::Connection& connection, const QString& table) {
    Q_UNUSED(connection);
    Q_UNUSED(table);
  }
};

struct OverlapSources {
  db::Connection* own = nullptr;          // the database under check
  db::Connection* mining = nullptr;       // the attached mining register; null when not attached
  db::Connection* exploration = nullptr;  // the attached exploration register
  db::Connection* oilGas = nullptr;       // the attached oil-and-gas register
};

class OverlapSearch {
 public:
  /// kind is 核对矿权性质 of the records under check (1 采矿申请登记, 2 划定矿区范围). rows: where the
  /// rows come from (not owned; null: a query per search and table).
  OverlapSearch(OverlapSources sources, qint16 kind, OverlapRows* rows = nullptr);

  /// Find_Overlap: the key is the 许可证号 (kind 1) or the 申请序号 (kind 2) of the project under
  /// check; extent is what Check_Area_Str left for the area text. A database failure ends the
  /// search (lastError set, the result false).
  bool Find_Overlap(const QString& area, const QString& key, const AreaExtent& extent);
  /// Has the rows read every table a search reads (a run does this before its first record).
  void preload();

  /// The entries of the last search that found an overlap.
  QList<OverlapItem> gOverlapList;
  int gOverlapCount() const { return int(gOverlapList.size()); }
  /// Report own records whose area gives no region.
  bool gShowCoordErrors = false;
  /// The report of such a record ("坐标错误，请检查：..."); tests record it.
  std::function<void(const QString& text)> coordError;
  db::DbResult lastError;

 private:
  struct Own;
  bool searchTable(OverlapRows& rows, db::Connection& connection, const QString& table, int source, const Own& own,
                   const QString& key, const AreaExtent& extent, const QString& area);
  OverlapSources mSources;
  qint16 mKind;
  OverlapRows* mRows;
};

}  // namespace veridane::checks
