/*
 * Turns records into table rows that run parallel to the figures of a map file. attributeFields
 * lays out the columns, and write fills them in that same order, converting each ticked value by
 * the type chosen for its field. The number of rows per record comes from the coordinate string
 * and the layout, not from the record count, so both must be read by the same rules as the map
 * file.
 */
#include "veltrane/gisexport/AttributeTable.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/Recordset.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"
#include "veltrane/gisexport/MapGisAreaFile.h"
#include "veltrane/gisexport/ShapeCoords.h"

#include <cmath>

namespace gisexport {

namespace {

const QString kLabel = QStringLiteral("矿体标识");
const QString kTop = QStringLiteral("矿体上限");
const QString kBottom = QStringLiteral("矿体下限");

// The type chosen here also steers columnValue: 'C' goes through text and code names, anything
// else keeps a typed value. Integer kinds become text because they may hold codes.
dbf::FieldDescriptor fieldOf(const db::ColumnInfo& column) {
  switch (column.adoType) {
    case db::ado::SmallInt:
    case db::ado::Integer:
    case db::ado::Decimal:
    case db::ado::BigInt:
    case db::ado::Numeric:
      return {column.name, 'C', 50, 0};
    case db::ado::Single:
    case db::ado::Double:
      return {column.name, 'N', 15, 6};
    case db::ado::LongVarChar:
    case db::ado::LongVarWChar:
      return {column.name, 'M', 10, 0};
    default:
      break;
  }
  if (db::isDateType(column.adoType)) return {column.name, 'D', 8, 0};
  // Doubled because a GBK character can take two bytes: a size of 20 gives 40 bytes, while 80
  // would give 160 and is held at 127.
  if (db::isTextType(column.adoType)) return {column.name, 'C', std::min(2 * column.definedSize, 127), 0};
  return {column.name, 0, 0, 0};
}

bool isBoxColumn(const QString& name) {
  static const QStringList kBox{schema::kEastFrom, schema::kEastTo, schema::kNorthFrom, schema::kNorthTo};
  return kBox.contains(name);
}

QVariant columnValue(const db::Record& record, const db::ColumnInfo& column, const dbf::FieldDescriptor& field,
                     AttributeTable::Layout layout, const glossary::CodeCaches& caches) {
  const QVariant value = record.value(column.name);
  if (field.type != 'C') {
    // The four extent columns are stored in decimal degrees and written as packed degrees,
    // matching their use elsewhere as dd.mmss numbers.
    if (isBoxColumn(column.name) && !value.isNull() && value.isValid())
      return vb::val(coords::Degree_To_DmsStr(value.toDouble()));
    if (field.type == 'D') {
      const std::optional<QDate> date = vb::cDate(db::FieldText(record, column.name));
      // Text that gives no date leaves the field empty instead of stopping the export.
      return date ? QVariant(*date) : QVariant();
    }
    return value;
  }
  const QString text = db::FieldText(record, column.name);
  if (db::FieldTypeClass(column.adoType) == 1) return glossary::Code_To_Name(2, column.name, text, caches);
  // Cuts by characters so that two-byte ones still fit. A 50-byte field gives 24.5, which rounds
  // to the even 24 characters, at most 48 bytes; a 127-byte field gives 63.
  if (layout == AttributeTable::Layout::AreaFile && strings::AnsiByteLen(text) > field.length)
    return text.left(int(std::nearbyint((field.length - 1) / 2.0)));
  return text;
}

// The areas the area file writes for a record (a string it cannot read stops the export before the
// table is written).
size_t areaFileAreas(const QString& coords) {
  const std::optional<std::vector<ExportRing>> rings = MapGisAreaFile::recordAreas(coords);
  return rings ? rings->size() : 0;
}

}  // namespace

// write relies on this order: the number first, the ticked columns from index 1, and the three
// ore-body fields last.
std::vector<dbf::FieldDescriptor> attributeFields(const std::vector<db::ColumnInfo>& ticked) {
  std::vector<dbf::FieldDescriptor> fields{{QStringLiteral("ID"), 'N', 5, 0}};
  for (const db::ColumnInfo& column : ticked) fields.push_back(fieldOf(column));
  fields.push_back({kLabel, 'C', 100, 0});
  fields.push_back({kTop, 'N', 8, 2});
  fields.push_back({kBottom, 'N', 8, 2});
  return fields;
}

dbf::DbfWriter::Result AttributeTable::write(const QString& path, Layout layout, const db::Recordset& records,
                                             const std::vector<db::ColumnInfo>& ticked,
                                             const glossary::CodeCaches& caches) {
  if (ticked.empty()) return {};
  const std::vector<dbf::FieldDescriptor> fields = attributeFields(ticked);
  dbf::DbfWriter writer(path, fields, QDate::currentDate(), dbf::kCodePageGbk);
  int number = 0;
  for (const db::Record& record : records) {
    const QString coords = db::FieldText(record, schema::kAreaCoords);
    // An unreadable string gives an empty list here; the resize below still decides how many rows
    // appear.
    std::vector<AreaValues> areas = Get_Area_Values(coords).value_or(std::vector<AreaValues>());
    // One row per figure the map file holds for the record, so that the n-th row describes the n-th
    // area or shape.
    areas.resize(layout == Layout::Shapefile ? (shapeParts(coords) ? 1 : 0) : areaFileAreas(coords));
    for (const AreaValues& area : areas) {
      // The number runs on across records, so it is the position of the figure and not of the
      // record.
      std::vector<QVariant> row{++number};
      for (size_t i = 0; i < ticked.size(); ++i)
        row.push_back(columnValue(record, ticked[i], fields[i + 1], layout, caches));
      // Fifty characters of at most two bytes each fit the 100-byte label field.
      const QString label = strings::AnsiByteLen(area.label) <= 100 ? area.label : area.label.left(50);
      row.insert(row.end(), {label, area.top, area.bottom});
      // The first row the writer refuses ends the run, and finish is not called.
      if (!writer.appendRow(row).ok()) return writer.result();
    }
  }
  return writer.finish();
}

}  // namespace gisexport
