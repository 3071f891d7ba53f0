#include "veridane/checks/LoadedOverlapRows.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "veridane/checks/CheckLookups.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <numeric>
#include <shared_mutex>
#include <thread>

namespace veridane::checks {

namespace {

// The columns the search reads, where the table has them.
const QStringList kColumns{schema::kLicenceNo, schema::kCaseSerial, schema::kMineName, "矿区名称", "区域名称",
                           "项目名称",         schema::kAreaCoords, "采深上限",        "采深下限", schema::kEastFrom,
                           schema::kEastTo,    schema::kNorthFrom,  schema::kNorthTo};
const QStringList kExtentColumns{schema::kEastFrom, schema::kEastTo, schema::kNorthFrom, schema::kNorthTo};

constexpr double kCellDegrees = 0.02;
constexpr int kMaxCellsPerRow = 64;       // a row spanning more cells is tested by every search
constexpr int kMaxCellsPerSearch = 4096;  // a search over more cells tests every row

double numberOrNaN(const QVariant& value) {
  if (value.isNull()) return std::numeric_limits<double>::quiet_NaN();
  bool ok = false;
  const double number = value.toDouble(&ok);
  return ok ? number : std::numeric_limits<double>::quiet_NaN();
}

// One side of the search's condition: the stored range [from, to] strictly encloses [low, high], or
// one of its ends lies within it. A Null end (NaN) takes part in no comparison, as in SQL.
bool rangeMeets(double from, double to, double low, double high) {
  return (from < low && to > high) || (from >= low && from <= high) || (to >= low && to <= high);
}

// The smallest interval holding the ends that are not Null; false when both are.
bool span(double a, double b, double& low, double& high) {
  if (std::isnan(a) && std::isnan(b)) return false;
  low = std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
  high = std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
  return true;
}

}  // namespace

class LoadedOverlapRows::Table {
 public:
  db::DbResult read(db::Connection& connection, const QString& table);
  void visit(bool numbered, const AreaExtent& extent, const Visit& visitor) const;
  int first(const QString& keyField, const QVariant& key) const;
  const db::Record& row(int i) const { return mRows.at(size_t(i)); }
  /// The row's region in a layout, made on first use (once, whichever thread asks first).
  const AreaRegionResult& region(int i, bool numbered) const;

 private:
  struct Box {
    double x1, x2, y1, y2;  // 东经起, 东经止, 北纬起, 北纬止 (NaN for Null)
  };
  qint64 cellKey(int cx, int cy) const { return qint64(cx) * 1000003 + cy; }
  // Values far outside degrees (a plane box) are clamped; such rows land in few cells or the wide list.
  static int cellOf(double v) { return int(std::clamp(std::floor(v / kCellDegrees), -1e8, 1e8)); }
  void index(int i);

  std::vector<db::Record> mRows;
  std::vector<Box> mBoxes;
  mutable std::vector<std::optional<AreaRegionResult>> mRegions[2];  // by layout: [1] numbered
  mutable std::unique_ptr<std::once_flag[]> mRegionOnce[2];
  QHash<qint64, std::vector<int>> mCells;
  std::vector<int> mWide;
  QHash<QString, int> mFirstByLicence;
  QHash<qint64, int> mFirstBySerial;
};

db::DbResult LoadedOverlapRows::Table::read(db::Connection& connection, const QString& table) {
  const QStringList present = connection.columns(table);
  QStringList columns;
  for (const QString& column : kColumns)
    if (present.contains(column)) columns << column;
  for (const QString& column : kExtentColumns)
    if (!columns.contains(column)) return db::DbResult::failure(QStringLiteral("%1: %2").arg(table, column));
  const db::DbResult result = connection.forEachRow(QStringLiteral("select %1 from %2").arg(columns.join(u','), table),
                                                    [&](const db::Record& row) {
                                                      mRows.push_back(row);
                                                      return true;
                                                    });
  if (!result) return result;
  mBoxes.reserve(mRows.size());
  for (int i = 0; i < int(mRows.size()); ++i) {
    const db::Record& row = mRows[size_t(i)];
    mBoxes.push_back({numberOrNaN(row.value(schema::kEastFrom)), numberOrNaN(row.value(schema::kEastTo)),
                      numberOrNaN(row.value(schema::kNorthFrom)), numberOrNaN(row.value(schema::kNorthTo))});
    index(i);
  }
  // From the last row up, so that each key keeps its first row.
  for (int i = int(mRows.size()) - 1; i >= 0; --i) {
    const db::Record& row = mRows[size_t(i)];
    const QVariant licence = row.contains(schema::kLicenceNo) ? row.value(schema::kLicenceNo) : QVariant();
    if (!licence.isNull()) mFirstByLicence[licence.toString()] = i;
    const QVariant serial = row.value(schema::kCaseSerial);
    if (!serial.isNull()) mFirstBySerial[serial.toLongLong()] = i;
  }
  for (int layout = 0; layout < 2; ++layout) {
    mRegions[layout].resize(mRows.size());
    mRegionOnce[layout] = std::make_unique<std::once_flag[]>(mRows.size());
  }
  return result;
}

void LoadedOverlapRows::Table::index(int i) {
  const Box& b = mBoxes[size_t(i)];
  double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
  if (!span(b.x1, b.x2, xLow, xHigh) || !span(b.y1, b.y2, yLow, yHigh)) return;  // never meets any extent
  const int cx1 = cellOf(xLow), cx2 = cellOf(xHigh), cy1 = cellOf(yLow), cy2 = cellOf(yHigh);
  if (qint64(cx2 - cx1 + 1) * (cy2 - cy1 + 1) > kMaxCellsPerRow) {
    mWide.push_back(i);
    return;
  }
  for (int cx = cx1; cx <= cx2; ++cx)
    for (int cy = cy1; cy <= cy2; ++cy) mCells[cellKey(cx, cy)].push_back(i);
}

void LoadedOverlapRows::Table::visit(bool numbered, const AreaExtent& extent, const Visit& visitor) const {
  const double minX = extent.minX, maxX = extent.maxX, minY = extent.minY, maxY = extent.maxY;
  // A row that meets the extent has its span within the extent's cells (an empty extent, low above
  // high, meets no span and so no cell). A row in several cells is taken once.
  std::vector<int> near;
  const int cx1 = cellOf(minX), cx2 = cellOf(maxX), cy1 = cellOf(minY), cy2 = cellOf(maxY);
  if (minX <= maxX && minY <= maxY && qint64(cx2 - cx1 + 1) * (cy2 - cy1 + 1) <= kMaxCellsPerSearch) {
    for (int cx = cx1; cx <= cx2; ++cx)
      for (int cy = cy1; cy <= cy2; ++cy) {
        const auto cell = mCells.constFind(cellKey(cx, cy));
        if (cell != mCells.constEnd()) near.insert(near.end(), cell->begin(), cell->end());
      }
    near.insert(near.end(), mWide.begin(), mWide.end());
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
  } else {
    near.resize(mRows.size());
    std::iota(near.begin(), near.end(), 0);
  }
  for (int i : near) {
    const Box& b = mBoxes[size_t(i)];
    if (!rangeMeets(b.x1, b.x2, minX, maxX) || !rangeMeets(b.y1, b.y2, minY, maxY)) continue;
    if (!visitor(mRows[size_t(i)], [&]() -> const AreaRegionResult& { return region(i, numbered); })) return;
  }
}

const AreaRegionResult& LoadedOverlapRows::Table::region(int i, bool numbered) const {
  const int layout = numbered ? 1 : 0;
  std::optional<AreaRegionResult>& made = mRegions[layout][size_t(i)];
  std::call_once(mRegionOnce[layout][size_t(i)], [&] {
    made = Make_Area_Region(strings::RemoveCrLf(db::FieldText(mRows[size_t(i)], schema::kAreaCoords)), numbered);
  });
  return *made;
}

int LoadedOverlapRows::Table::first(const QString& keyField, const QVariant& key) const {
  if (keyField == schema::kCaseSerial) return mFirstBySerial.value(key.toLongLong(), -1);
  return mFirstByLicence.value(key.toString(), -1);
}

LoadedOverlapRows::LoadedOverlapRows() : mOwner(std::this_thread::get_id()) {}
LoadedOverlapRows::~LoadedOverlapRows() = default;

db::ReadResult<LoadedOverlapRows::Table*> LoadedOverlapRows::table(db::Connection& connection, const QString& name) {
  const QString key = QString::number(quintptr(&connection)) + u'/' + name;
  {
    const std::shared_lock shared(mTablesLock);
    if (const auto known = mTables.constFind(key); known != mTables.constEnd()) return known->get();
  }
  if (std::this_thread::get_id() != mOwner) return offThreadRead();
  const std::unique_lock exclusive(mTablesLock);
  if (const auto known = mTables.constFind(key); known != mTables.constEnd()) return known->get();
  auto loaded = std::make_shared<Table>();
  if (const db::DbResult read = loaded->read(connection, name); !read) return read;
  mTables.insert(key, loaded);
  return loaded.get();
}

void LoadedOverlapRows::load(db::Connection& connection, const QString& name) {
  // A failed read is met again, and reported, by the first search of the table.
  static_cast<void>(table(connection, name));
}

db::DbResult LoadedOverlapRows::firstRow(db::Connection& connection, const QString& name, const QString& keyField,
                                         const QVariant& key, std::optional<KeyRow>& found) {
  const db::ReadResult<Table*> t = table(connection, name);
  if (!t.ok()) return t.error();
  if (const int i = (*t)->first(keyField, key); i >= 0) found = KeyRow{(*t)->row(i), (*t)->region(i, true).region};
  return db::DbResult::success();
}

db::DbResult LoadedOverlapRows::candidates(db::Connection& connection, const QString& name, bool numbered,
                                           const AreaExtent& extent, const Visit& visit) {
  const db::ReadResult<Table*> t = table(connection, name);
  if (!t.ok()) return t.error();
  (*t)->visit(numbered, extent, visit);
  return db::DbResult::success();
}

}  // namespace veridane::checks
