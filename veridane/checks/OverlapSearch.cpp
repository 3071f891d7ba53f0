/*
 * Looks for stored projects whose region overlaps that of a checked project and lists them.
 * Find_Overlap first fetches the project's own row, then passes each table of up to four
 * connections to searchTable, which narrows rows by stored extent and compares regions only for
 * those left. Rows come from the OverlapRows given to the constructor or, without one, from a
 * query per table. The searches share gOverlapList and lastError, so one table's failure discards
 * what earlier tables found.
 */
#include "veridane/checks/OverlapSearch.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "veridane/checks/AreaRegion.h"

namespace veridane::checks {

namespace {

constexpr quint32 kRed = 255;
constexpr quint32 kDarkBlue = 8388608;

struct SourceDef {
  QStringList tables;
  QString label;  // appended to the table name of an entry
  // Chooses how the coordinates are parsed, and in searchTable also which licence and depths an
  // entry shows.
  bool numbered;
  bool excludesOwn;
};

// The index is the position in the connections arrays of Find_Overlap and preload, so the orders
// must change together. There is no range check; only 0 to 3 are valid.
const SourceDef& sourceDef(int source) {
  static const SourceDef kSources[] = {
      {{schema::kRegisterTable, schema::kDelineationTable, schema::kPlanningAreaTable}, QString(), true, true},
      {{schema::kRegisterTable, schema::kDelineationTable, schema::kPlanningAreaTable},
       QStringLiteral("【外接采矿权】"),
       true,
       true},
      {{"勘查项目受理", "勘查项目登记"}, QStringLiteral("【外接探矿权】"), false, false},
      {{"油气勘查登记", "油气Veltrane"}, QStringLiteral("【外接探矿权】"), false, false},
  };
  return kSources[source];
}

QString nameField(const QString& table) {
  if (table == schema::kRegisterTable) return schema::kMineName;
  if (table == schema::kDelineationTable) return QStringLiteral("矿区名称");
  if (table == schema::kPlanningAreaTable) return QStringLiteral("区域名称");
  return QStringLiteral("项目名称");
}

// Each axis passes when the stored range strictly encloses the checked one or has an end inside
// it, bounds included. A stored 110.0 to 110.5 passes against 110.2 to 110.3 by the first test,
// and 110.3 to 110.9 passes against 110.0 to 110.3 by the second. A Null end satisfies no
// comparison.
const QString kExtentCondition = QStringLiteral(
    " where ((东经起 <? and 东经止 >?) or (东经起 between ? and ?) or (东经止 between ? and ?))and((北纬起 <? and "
    "北纬止 >?) or (北纬起 between ? and ?) or ( 北纬止 between ? and ?))");

// Binds the twelve placeholders of kExtentCondition by position: the minimum and maximum three
// times for east, then three times for north.
QVariantList extentParams(const AreaExtent& e) {
  const double minX = e.minX, maxX = e.maxX, minY = e.minY, maxY = e.maxY;
  return {minX, maxX, minX, maxX, minX, maxX, minY, maxY, minY, maxY, minY, maxY};
}

// A table without the column counts as depth 0, so callers need not know which tables store
// depths.
double depth(const db::Record& row, const QString& column) {
  return row.contains(column) ? vb::val(db::FieldText(row, column)) : 0;
}

// One query per search and table.
class QueryOverlapRows : public OverlapRows {
 public:
  db::DbResult firstRow(db::Connection& connection, const QString& table, const QString& keyField, const QVariant& key,
                        std::optional<KeyRow>& found) override {
    const auto rows = connection.query(QStringLiteral("select * from %1 where %2=?").arg(table, keyField), {key});
    if (rows && !rows.isEmpty())
      found = KeyRow{rows.at(0), Make_Area_Region(db::FieldText(rows.at(0), schema::kAreaCoords), true).region};
    return rows.error();
  }
  db::DbResult candidates(db::Connection& connection, const QString& table, bool numbered, const AreaExtent& extent,
                          const Visit& visit) override {
    return connection.forEachRow(
        QStringLiteral("select * from ") + table + kExtentCondition, extentParams(extent), [&](const db::Record& row) {
          // Lives for one row, so the coordinates are parsed at most once, and not at all for a
          // row the visitor skips before asking.
          std::optional<AreaRegionResult> made;
          return visit(row, [&]() -> const AreaRegionResult& {
            if (!made) made = Make_Area_Region(strings::RemoveCrLf(db::FieldText(row, schema::kAreaCoords)), numbered);
            return *made;
          });
        });
  }
};

}  // namespace

// What the search keeps of the checked project. With no stored row, or one whose coordinates give
// no region, region stays empty and no candidate can count as an overlap.
struct OverlapSearch::Own {
  std::optional<GridRegion> region;
  QString table;
  QString serial;
  QString name;
  QString licence;
  double depthTop = 0;
  double depthBottom = 0;
};

OverlapSearch::OverlapSearch(OverlapSources sources, qint16 kind, OverlapRows* rows)
    : mSources(sources), mKind(kind), mRows(rows) {}

bool OverlapSearch::Find_Overlap(const QString& area, const QString& key, const AreaExtent& extent) {
  lastError = db::DbResult::success();
  Own own;
  own.table = mKind == 2 ? schema::kDelineationTable : schema::kRegisterTable;
  if (!mSources.own) return false;
  QVariant bound = key;
  if (mKind == 2) {
    // A serial that is not a number can match no row, so the answer is no overlap, without an
    // error. Otherwise the key is bound as an integer, "12" as 12.
    if (!vb::isNumeric(key)) return false;
    bound = qint64(vb::val(key));
  }
  static QueryOverlapRows queries;
  OverlapRows& source = mRows ? *mRows : queries;
  std::optional<KeyRow> first;
  const db::DbResult result =
      source.firstRow(*mSources.own, own.table, mKind == 2 ? schema::kCaseSerial : schema::kLicenceNo, bound, first);
  if (!result) {
    lastError = result;
    return false;
  }
  if (first) {
    const db::Record& row = first->row;
    own.region = first->numberedRegion;
    own.serial = db::FieldText(row, schema::kCaseSerial);
    own.name = db::FieldText(row, nameField(own.table));
    own.licence = db::FieldText(row, schema::kLicenceNo);
    own.depthTop = depth(row, QStringLiteral("采深上限"));
    own.depthBottom = depth(row, QStringLiteral("采深下限"));
  }
  gOverlapList.clear();
  bool found = false;
  db::Connection* connections[] = {mSources.own, mSources.mining, mSources.exploration, mSources.oilGas};
  for (int sourceIndex = 0; sourceIndex < 4; ++sourceIndex) {
    if (!connections[sourceIndex] || !connections[sourceIndex]->isOpen()) continue;
    for (const QString& table : sourceDef(sourceIndex).tables) {
      // The result is noted before lastError is tested, but a failure still returns false with an
      // empty list, so a partial list is never left behind.
      if (searchTable(source, *connections[sourceIndex], table, sourceIndex, own, key, extent, area)) found = true;
      if (!lastError) {
        gOverlapList.clear();
        return false;
      }
    }
  }
  if (!found) gOverlapList.clear();
  return found;
}

void OverlapSearch::preload() {
  if (!mRows || !mSources.own) return;
  // Loaded apart from the loop because Find_Overlap reads this table first, without testing
  // isOpen.
  mRows->load(*mSources.own, mKind == 2 ? schema::kDelineationTable : schema::kRegisterTable);
  db::Connection* connections[] = {mSources.own, mSources.mining, mSources.exploration, mSources.oilGas};
  for (int sourceIndex = 0; sourceIndex < 4; ++sourceIndex) {
    if (!connections[sourceIndex] || !connections[sourceIndex]->isOpen()) continue;
    for (const QString& table : sourceDef(sourceIndex).tables) mRows->load(*connections[sourceIndex], table);
  }
}

// In the visitor, returning true moves on to the next row and false ends the table.
bool OverlapSearch::searchTable(OverlapRows& rows, db::Connection& connection, const QString& table, int source,
                                const Own& own, const QString& key, const AreaExtent& extent, const QString& area) {
  const SourceDef& def = sourceDef(source);
  bool found = false;
  db::DbResult fault;
  const db::DbResult read = rows.candidates(
      connection, table, def.numbered, extent, [&](const db::Record& row, const OverlapRows::RegionOf& region) {
        const QString licence = db::FieldText(row, schema::kLicenceNo);
        const QString serial = db::FieldText(row, schema::kCaseSerial);
        if (def.excludesOwn) {
          // An empty licence is not compared, or every record without one would pass for the
          // checked project.
          const bool sameLicence = !own.licence.isEmpty() && row.contains(schema::kLicenceNo) && licence == own.licence;
          if (table == schema::kRegisterTable && (licence == key || sameLicence)) return true;
          if (table == schema::kDelineationTable && (serial == key || sameLicence)) return true;
        }
        const AreaRegionResult& made = region();
        // The visitor can only return a bool, so the failure is kept in fault and handed to
        // lastError after the visit.
        if (made.fault) {
          fault = db::DbResult::failure(QStringLiteral("Type mismatch: 【%1】%2").arg(table, serial), 13);
          return false;
        }
        if (!made.region) {
          // Only rows of the own database are reported. This comes before the test of own.region,
          // so bad coordinates are reported even when the checked project has no region itself.
          if (source == 0 && made.rgnError && gShowCoordErrors && coordError) {
            const QString which = table == schema::kRegisterTable ? QStringLiteral("，许可证号：") + licence
                                                                  : QStringLiteral("，申请序号：") + serial;
            coordError(QStringLiteral("坐标错误，请检查：\r\n【") + table + u'】' + which);
          }
          return true;
        }
        if (!own.region || !regionsOverlap(*own.region, *made.region)) return true;
        found = true;
        // The checked project goes in once per search, ahead of its first overlap. Two overlapping
        // rows, even from different tables, thus give three entries.
        if (gOverlapList.isEmpty())
          gOverlapList.append({own.table, area, own.name, mKind == 2 ? QString() : key, own.serial, kRed, true,
                               own.depthTop, own.depthBottom});
        const bool sibling = !def.numbered;
        gOverlapList.append({table + def.label, strings::RemoveCrLf(db::FieldText(row, schema::kAreaCoords)),
                             db::FieldText(row, nameField(table)),
                             table == schema::kRegisterTable || sibling ? licence : QString(), serial, kDarkBlue,
                             def.numbered, sibling ? 0 : depth(row, QStringLiteral("采深上限")),
                             sibling ? 0 : depth(row, QStringLiteral("采深下限"))});
        return true;
      });
  // A failed read takes precedence over a fault met in a row.
  lastError = read ? fault : read;
  return found;
}

}  // namespace veridane::checks
