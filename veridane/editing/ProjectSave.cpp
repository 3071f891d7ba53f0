#include "veridane/editing/ProjectSave.h"

#include "common/core/db/Connection.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/Recordset.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/WriterLock.h"
#include "common/core/helpers/SerialNumbers.h"
#include "veridane/shell/helpers/CodeTexts.h"

#include <QStringList>

using db::DbResult;

namespace veridane::editing {

namespace {

// Which related rows a copied column goes into.
enum CopyTarget : unsigned { ToChange = 1, ToExtension = 2, ToTransfer = 4 };

struct CopyColumn {
  const char16_t* target;
  const char16_t* source;  // nullptr: the column of the same name
  unsigned into;
};

// The columns the shown row passes to its related row. Empty dates are not copied: the related
// row keeps what it holds.
const CopyColumn kCopyColumns[] = {
    {u"许可证号", nullptr, ToChange | ToExtension | ToTransfer},
    {u"项目档案号", nullptr, ToChange | ToExtension | ToTransfer},
    {u"申请人", nullptr, ToChange | ToExtension | ToTransfer},
    {u"电话", nullptr, ToChange | ToExtension | ToTransfer},
    {u"地址", nullptr, ToChange | ToExtension | ToTransfer},
    {u"邮编", nullptr, ToChange | ToExtension | ToTransfer},
    {u"法定代表人", nullptr, ToChange | ToExtension | ToTransfer},
    {u"有效期限", nullptr, ToChange | ToExtension | ToTransfer},
    {u"矿山名称", nullptr, ToChange | ToExtension},
    {u"填表人", nullptr, ToChange | ToExtension},
    {u"审查人", nullptr, ToChange | ToExtension},
    {u"审查人意见", nullptr, ToChange | ToExtension},
    {u"签发", nullptr, ToChange | ToExtension},
    {u"复核", nullptr, ToChange | ToExtension},
    {u"审核", nullptr, ToChange | ToExtension},
    {u"所在行政区", nullptr, ToChange | ToExtension},
    {u"备注", nullptr, ToChange | ToExtension},
    {u"经济类型", nullptr, ToChange | ToTransfer},
    {u"东经起", nullptr, ToChange},
    {u"东经止", nullptr, ToChange},
    {u"北纬起", nullptr, ToChange},
    {u"北纬止", nullptr, ToChange},
    {u"项目审批机关", nullptr, ToChange},
    {u"批准文号", nullptr, ToChange},
    {u"开采主矿种", nullptr, ToChange},
    {u"其它主矿种", nullptr, ToChange},
    {u"开采方式", nullptr, ToChange},
    {u"区域坐标", nullptr, ToChange},
    {u"采深上限", nullptr, ToChange},
    {u"采深下限", nullptr, ToChange},
    {u"矿区面积", nullptr, ToChange},
    {u"采矿权使用费", nullptr, ToChange},
    {u"生产规模", u"设计规模", ToChange},
    {u"保有储量", u"设计利用储量", ToChange | ToExtension},
    {u"受理日期", nullptr, ToChange | ToExtension},
    {u"签发时间", nullptr, ToChange | ToExtension},
    {u"有效期起", nullptr, ToChange | ToExtension | ToTransfer},
    {u"有效期止", nullptr, ToChange | ToExtension | ToTransfer},
    {u"原有效期限", u"有效期限", ToTransfer},
    {u"原有效期起", u"有效期起", ToTransfer},
    {u"原有效期止", u"有效期止", ToTransfer},
    {u"开户银行", nullptr, ToTransfer},
    {u"帐号", nullptr, ToTransfer},
    {u"地理位置", u"所在行政区", ToTransfer},
};

QString text16(const char16_t* text) {
  return QString::fromUtf16(text);
}

const db::TableDef* tableOf(const QString& table) {
  return db::schemaTable(table);
}

// The edit-box texts as values for their columns' types. A right's own licence is never written; a
// delineation's related licence is (withLicence).
DbResult convertTexts(const QString& table, const QList<ColumnText>& texts, QList<ColumnValue>& values,
                      bool withLicence = false) {
  const db::TableDef* def = tableOf(table);
  for (const ColumnText& edit : texts) {
    if (edit.first == schema::kLicenceNo && !withLicence) continue;
    const db::ColumnDef* column = def ? def->column(edit.first) : nullptr;
    if (!column) return DbResult::failure(QStringLiteral("%1 没有字段 %2").arg(table, edit.first));
    const SavedValue saved = Field_Save_Value(db::adoTypeOf(column->type), edit.second);
    if (saved.kind == SavedValue::Kind::Empty)
      return DbResult::failure(QStringLiteral("%1 的字段 %2 不能保存").arg(table, edit.first));
    values << ColumnValue{column->name, saved.kind == SavedValue::Kind::Null ? QVariant() : saved.value};
  }
  return DbResult::success();
}

// The condition that picks one row and its parameters.
struct RowKey {
  QString condition;
  QVariantList params;
};

RowKey serialKey(qint64 serial) {
  return {schema::kCaseSerial + QStringLiteral("=?"), {serial}};
}

// The shown row. The archive has no key and may hold a 申请序号 twice: there the licence shown narrows
// it down.
RowKey projectKey(const ProjectEdits& edits) {
  if (edits.table == schema::kRegisterTable) return serialKey(edits.serial.value());
  return {QStringLiteral("%1=? and coalesce(%2,'')=?").arg(schema::kCaseSerial, schema::kLicenceNo),
          {edits.serial.toVariant(), edits.licence}};
}

// One UPDATE of the rows of the key; nothing when there is no value.
DbResult updateRow(db::Connection& connection, const QString& table, const RowKey& key,
                   const QList<ColumnValue>& values) {
  if (values.isEmpty()) return DbResult::success();
  // A column set twice (a copied value, then the edited box) keeps the later value.
  QStringList columns;
  QVariantList params;
  for (const ColumnValue& value : values) {
    const qsizetype at = columns.indexOf(value.first);
    if (at >= 0) {
      params[at] = value.second;
      continue;
    }
    columns << value.first;
    params << value.second;
  }
  QStringList sets;
  for (const QString& column : columns) sets << column + QStringLiteral("=?");
  params << key.params;
  return connection.execute(QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(u','), key.condition),
                            params);
}

DbResult missingRow() {
  return DbResult::failure(QStringLiteral("无法取得该项目信息,可能已经被删除,请退出后刷新列表..."));
}

// The related row's 申请序号: the first row found by the column, or a new row numbered above the rest.
std::optional<qint64> relatedRow(db::Connection& connection, const QString& table, const QString& byColumn,
                                 const QString& licence, bool& added, DbResult& failure) {
  const auto found = connection.scalar(
      QStringLiteral("select %1 from %2 where %3=? order by %1").arg(schema::kCaseSerial, table, byColumn), {licence});
  failure = found.error();
  if (!failure.ok) return std::nullopt;
  added = !found->isValid() || found->isNull();
  if (!added) return found->toLongLong();
  // Numbered as the screens number a new case: under the lock against the table's other writers,
  // through the one writer of serials (which tries the next one when another clerk took it first).
  failure = db::lockAgainstWriters(connection, table);
  if (!failure.ok) return std::nullopt;
  const db::SerialResult stored = db::insertRowWithNewSerial(connection, table, {}, {});
  if (!stored.ok) {
    failure = stored.error;
    return std::nullopt;
  }
  return stored.serial;
}

// The shown row's columns for a related row, by the copy table.
QList<ColumnValue> copiedColumns(const db::Record& source, const QString& target, unsigned into) {
  const db::TableDef* def = tableOf(target);
  QList<ColumnValue> values;
  for (const CopyColumn& copy : kCopyColumns) {
    if (!(copy.into & into)) continue;
    const QString targetColumn = text16(copy.target);
    const QString sourceColumn = copy.source ? text16(copy.source) : targetColumn;
    const db::ColumnDef* column = def ? def->column(targetColumn) : nullptr;
    if (!column || !source.contains(sourceColumn)) continue;
    QVariant value = source.value(sourceColumn);
    if (column->type == db::ColumnType::Date && (value.isNull() || value.toString().trimmed().isEmpty())) continue;
    if (value.isNull()) value = QVariant();
    // A number copied into a text column is stored as its text.
    if ((column->type == db::ColumnType::Text || column->type == db::ColumnType::Memo) && value.isValid())
      value = value.toString();
    values << ColumnValue{column->name, value};
  }
  return values;
}

DbResult writeRelated(db::Connection& connection, const ProjectEdits& edits, const db::Record& source) {
  const bool change = edits.related == RelatedKind::Change;
  const QString table = change ? schema::kChangeTable : schema::kExtensionTable;
  bool added = false;
  DbResult failure;
  const std::optional<qint64> serial = relatedRow(connection, table, schema::kLicenceNo, edits.licence, added, failure);
  if (!serial) return failure;
  QList<ColumnValue> values = copiedColumns(source, table, change ? ToChange : ToExtension);
  values << ColumnValue{schema::kProjectType, change ? 1020 : 1030};
  failure = convertTexts(table, edits.relatedTexts, values);
  if (!failure.ok) return failure;
  if (change && edits.changeType) values << ColumnValue{QStringLiteral("变更类型"), *edits.changeType};
  return updateRow(connection, table, serialKey(*serial), values);
}

DbResult writeTransfer(db::Connection& connection, const ProjectEdits& edits, const db::Record& source) {
  const QString table = schema::kTransferTable;
  const QString byColumn = QStringLiteral("原许可证号");
  bool added = false;
  DbResult failure;
  const std::optional<qint64> serial = relatedRow(connection, table, byColumn, edits.licence, added, failure);
  if (!serial) return failure;
  QList<ColumnValue> values;
  if (added) {
    // A new transfer row starts from the shown row and is found by its licence from now on.
    values = copiedColumns(source, table, ToTransfer);
    values << ColumnValue{schema::kProjectType, 1060} << ColumnValue{byColumn, edits.licence};
  }
  failure = convertTexts(table, edits.transferTexts, values);
  if (!failure.ok) return failure;
  if (edits.transferMode) values << ColumnValue{QStringLiteral("采矿权转让方式"), *edits.transferMode};
  return updateRow(connection, table, serialKey(*serial), values);
}

DbResult writeProject(db::Connection& connection, const ProjectEdits& edits) {
  QList<ColumnValue> values = edits.rowValues;
  DbResult done = convertTexts(edits.table, edits.rowTexts, values);
  if (!done.ok) return done;
  // A row deleted meanwhile by another program is a failure, not a save of nothing.
  const RowKey key = projectKey(edits);
  const auto rows =
      connection.scalar(QStringLiteral("select count(*) from %1 where %2").arg(edits.table, key.condition), key.params);
  if (!rows) return rows.error();
  if (rows->toInt() != 1) return missingRow();
  if (edits.area) values << ColumnValue{schema::kAreaCoords, *edits.area};
  if (edits.related == RelatedKind::Change && edits.changeType)
    values << ColumnValue{QStringLiteral("变更类型"), *edits.changeType};
  done = updateRow(connection, edits.table, key, values);
  if (!done.ok) return done;
  if (edits.related == RelatedKind::None && !edits.transfer) return done;
  // The related rows copy the shown row as it now stands.
  const auto source =
      connection.query(QStringLiteral("select * from %1 where %2").arg(edits.table, key.condition), key.params);
  if (!source) return source.error();
  if (source.isEmpty()) return missingRow();
  if (edits.related != RelatedKind::None) done = writeRelated(connection, edits, source.at(0));
  if (done.ok && edits.transfer) done = writeTransfer(connection, edits, source.at(0));
  return done;
}

DbResult writeDelineation(db::Connection& connection, const DelineationEdits& edits) {
  const QString table = schema::kDelineationTable;
  QList<ColumnValue> values = edits.rowValues;
  DbResult done = convertTexts(table, edits.rowTexts, values, true);
  if (!done.ok) return done;
  const RowKey key = serialKey(edits.serial.value());
  const auto rows =
      connection.scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, key.condition), key.params);
  if (!rows) return rows.error();
  if (rows->toInt() < 1) return missingRow();
  if (edits.area) values << ColumnValue{schema::kAreaCoords, *edits.area};
  return updateRow(connection, table, key, values);
}

}  // namespace

DbResult saveDelineation(db::Connection& connection, const DelineationEdits& edits) {
  db::Transaction transaction(connection);
  if (!transaction.started()) return transaction.startResult();
  const DbResult done = writeDelineation(connection, edits);
  if (!done.ok) return done;
  return transaction.commit();
}

QString changeTypeOf(const bool ticks[4]) {
  QString type;
  for (int i = 0; i < 4; ++i) type += ticks[i] ? u'1' : u'0';
  return type + u'0';
}

DbResult saveProject(db::Connection& connection, const ProjectEdits& edits) {
  if (edits.table != schema::kRegisterTable && edits.table != schema::kArchiveTable)
    return DbResult::failure(QStringLiteral("不能保存到表 %1").arg(edits.table));
  db::Transaction transaction(connection);
  if (!transaction.started()) return transaction.startResult();
  const DbResult done = writeProject(connection, edits);
  if (!done.ok) return done;  // the transaction rolls back
  return transaction.commit();
}

}  // namespace veridane::editing
