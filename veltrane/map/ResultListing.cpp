/*
 * Turns the hits of one layer into rows of display text. The steps build on each other:
 * offeredColumns lists what the layer's table holds, listedColumns reduces that to the ticked
 * names plus the key, and load runs one query per hit with those names. The declared type that
 * load finds in the schema, not the type of the value read, decides how decode writes a cell. The
 * object keeps only references to the connection and the mineral codes, so both must outlive it.
 */
#include "veltrane/map/ResultListing.h"

#include "veltrane/map/HitFile.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/ProjectTypeNames.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/text/TextFile.h"

namespace mapwindow {

QStringList ResultListing::systemColumns() {
  return {schema::kCaseSerial, schema::kEastFrom,   schema::kEastTo,       schema::kNorthFrom,
          schema::kNorthTo,    schema::kAreaCoords, QStringLiteral("备注")};
}

QStringList ResultListing::defaultColumns() {
  return {schema::kLicenceNo,         schema::kMineName,          schema::kAcceptDate,
          QStringLiteral("矿区名称"), QStringLiteral("采矿权人"), QStringLiteral("区域名称")};
}

QString ResultListing::tableOf(const QString& layer) {
  return layer == QStringLiteral("采矿申请受理") ? schema::kRegisterTable : layer;
}

// The defaults are matched against the layer's own name, not its table. So 采矿申请受理, which reads
// another layer's table, gets every offered column ticked, like any layer without defaults.
std::vector<OfferedColumn> ResultListing::offeredColumns(const QString& layer) const {
  std::vector<OfferedColumn> offered;
  const bool byDefault = layer == schema::kRegisterTable || layer == schema::kDelineationTable;
  const QStringList system = systemColumns(), defaults = defaultColumns();
  for (const QString& column : mMainConn.columns(tableOf(layer))) {
    if (system.contains(column)) continue;
    offered.push_back({column, !byDefault || defaults.contains(column)});
  }
  return offered;
}

QStringList ResultListing::listedColumns(const std::vector<OfferedColumn>& offered) {
  QStringList columns;
  for (const OfferedColumn& column : offered)
    if (column.ticked) columns << column.name;
  // The key is among the system columns and so is never offered, which is why adding it here
  // cannot list it twice.
  columns << schema::kCaseSerial;
  return columns;
}

db::ReadResult<QString> ResultListing::decode(const QString& column, db::ColumnType type, const QVariant& value) const {
  using db::ColumnType;
  if (value.isNull() || !value.isValid()) return QString();
  switch (type) {
    case ColumnType::Integer:
    case ColumnType::Long:
    case ColumnType::AutoNumber: {
      const qint64 code = value.toLongLong();
      if (column == schema::kMainMineral) {
        // A mineral code without a name is shown as its number, so the cell never hides a stored
        // code.
        const QString name = glossary::GetMineralName(mMinerals, QString::number(code));
        return name.isEmpty() ? QString::number(code) : name;
      }
      if (column == schema::kProjectType) return glossary::completedProjectTypeName(code, QString());
      if (column == schema::kEconomicType) {
        const auto name = glossary::Get_Dic_Name(mMainConn, 1, int(code));
        if (!name) return name;
        // A lookup that answers 经济类型 itself is shown as a single blank.
        return *name == QStringLiteral("经济类型") ? QStringLiteral(" ") : *name;
      }
      return QString::number(code);
    }
    case ColumnType::Single:
    case ColumnType::Double:
      // Three decimals are kept even for whole values: 2.5 becomes 2.500.
      return vb::format(value.toDouble(), u"0.000");
    case ColumnType::Date: {
      // A date may arrive as text. If it cannot be parsed, the cell shows the value as it was
      // stored.
      const QDate date =
          value.typeId() == QMetaType::QString ? vb::cDate(value.toString()).value_or(QDate()) : value.toDate();
      return date.isValid() ? QStringLiteral(" ") + vb::format(date, u"yyyy/mm/dd") : value.toString();
    }
    default:
      return value.toString();
  }
}

ResultRows ResultListing::load(const QString& hitFile, const QString& layer, const QStringList& columns) const {
  ResultRows result;
  result.headers = columns;
  const QString table = tableOf(layer);
  const db::TableDef* def = db::schemaTable(table);
  std::vector<db::ColumnType> types;
  // types and sizes stay parallel to columns, because decode is given types by column index. A
  // column the schema does not know counts as text of size 0.
  for (const QString& column : columns) {
    const db::ColumnDef* columnDef = def ? def->column(column) : nullptr;
    types.push_back(columnDef ? columnDef->type : db::ColumnType::Text);
    result.sizes.push_back(columnDef ? columnDef->size : 0);
  }
  const TextFile::ReadResult file = TextFile::readLines(hitFile);
  if (!file.result.ok()) return result;
  // The column names become part of the statement, so each must exist in the table; the key is
  // bound to the question mark.
  const QString select = QStringLiteral("select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from ") + table +
                         QStringLiteral(" where 申请序号 = ?");
  // Returning false stops the walk through the hits. Rows gathered before that stay in the result,
  // and read keeps the error of the query or cell that failed.
  const bool complete = HitFile::forEachKey(file.lines, layer, [&](qint64 key) {
    const auto rows = mMainConn.query(select, {key});
    result.read = rows.error();
    if (!rows) return false;
    for (int r = 0; r < rows.rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < int(columns.size()); ++c) {
        const auto cell = decode(columns[c], types[size_t(c)], rows.at(r).value(c));
        result.read = cell.error();
        if (!cell) return false;
        cells << *cell;
      }
      result.rows.push_back(cells);
    }
    return true;
  });
  if (!complete) result.complete = false;
  return result;
}

}  // namespace mapwindow
