/*
 * Copies each source table that a register schema declares into a new Jet file, one table after
 * the other. A table's stored columns are matched with their declarations to give one column list,
 * and that list shapes the new table, the select and the conversion of each value, so its order
 * must not change in between. Rows go straight from the query to the writer without being
 * collected. The writer's finish() has to come last, since it writes the catalogue and header.
 */
#include "JetFromDatabase.h"

#include "JetFileWriter.h"
#include "common/core/db/Connection.h"
#include "common/core/db/Schema.h"
#include "common/core/runtime/VbDates.h"

namespace {

constexpr int kLongestJetText = 255;

// The kinds are searched in a fixed order, so a name declared in several takes the Mining
// definition first. Null means no kind declares it.
const db::TableDef* declaredTable(const QString& name) {
  for (db::SchemaKind kind : {db::SchemaKind::Mining, db::SchemaKind::Exploration, db::SchemaKind::OilGas})
    for (const db::TableDef& def : db::schemaTables(kind))
      if (def.name == name) return &def;
  return nullptr;
}

JetFileWriter::Column jetColumn(const db::ColumnDef& c) {
  using T = JetFileWriter::Type;
  switch (c.type) {
    case db::ColumnType::Text:
      // A size of 255 still gives Text, while 256, or 0 for no usable size, gives Memo, which
      // needs no declared length.
      if (c.size > 0 && c.size <= kLongestJetText) return {c.name, T::Text, c.size};
      return {c.name, T::Memo};
    case db::ColumnType::Memo:
      return {c.name, T::Memo};
    case db::ColumnType::Byte:
      return {c.name, T::Byte};
    case db::ColumnType::Integer:
      return {c.name, T::Integer};
    case db::ColumnType::Long:
    // The numbers already assigned are copied as plain Long values.
    case db::ColumnType::AutoNumber:
      return {c.name, T::Long};
    case db::ColumnType::Single:
      return {c.name, T::Single};
    case db::ColumnType::Double:
      return {c.name, T::Double};
    case db::ColumnType::Currency:
      return {c.name, T::Currency};
    case db::ColumnType::Date:
      return {c.name, T::DateTime};
    case db::ColumnType::Boolean:
      return {c.name, T::Boolean};
  }
  return {c.name, T::Memo};
}

// The stored columns of the table that the schema declares, in stored order.
std::vector<JetFileWriter::Column> columnsOf(db::Connection& source, const db::TableDef& def) {
  std::vector<JetFileWriter::Column> out;
  for (const QString& name : source.columns(def.name))
    if (const db::ColumnDef* c = def.column(name)) out.push_back(jetColumn(*c));
  return out;
}

// Only strings bound for a date column are converted. Text that does not parse as a date is passed
// on unchanged.
QVariant jetValue(const JetFileWriter::Column& column, const QVariant& value) {
  if (column.type == JetFileWriter::Type::DateTime && value.typeId() == QMetaType::QString)
    if (const auto when = vb::cDateTime(value.toString())) return *when;
  return value;
}

}  // namespace

JetCopyResult writeJetCopy(db::Connection& source, const QString& path) {
  JetCopyResult result;
  JetFileWriter writer(path);
  for (const QString& table : source.tables()) {
    const db::TableDef* def = declaredTable(table);
    if (!def) {
      result.skipped << table;
      continue;
    }
    const std::vector<JetFileWriter::Column> columns = columnsOf(source, *def);
    if (columns.empty() || !writer.beginTable(table, columns)) continue;
    QStringList names;
    // Selecting by this list puts field i of a record under columns[i], which the row callback
    // relies on.
    for (const auto& c : columns) names << QLatin1Char('"') + c.name + QLatin1Char('"');
    const db::DbResult read = source.forEachRow(QStringLiteral("select %1 from \"%2\"").arg(names.join(u','), table),
                                                [&](const db::Record& row) {
                                                  QVariantList values;
                                                  for (size_t i = 0; i < columns.size(); ++i)
                                                    values << jetValue(columns[i], row.value(int(i)));
                                                  ++result.rows;
                                                  return writer.addRow(values);
                                                });
    if (!read) {
      result.error = read.message;
      return result;
    }
    result.tables << table;
  }
  result.ok = writer.finish();
  if (!result.ok) result.error = writer.errorText();
  return result;
}
