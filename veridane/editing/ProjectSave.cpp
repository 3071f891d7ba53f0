#include "veridane/editing/ProjectSave.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/cases/RowLimits.h"
#include "common/core/db/Connection.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "veridane/shell/helpers/CodeTexts.h"

#include <QStringList>
#include <functional>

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

// The edit-box texts as values for their columns' types, into the draft. A right's own licence is
// never written; a delineation's related licence is (withLicence). The failure names a column the
// table does not declare, or one whose type takes no text.
DbResult putTexts(const QString& table, const QList<ColumnText>& texts, casestore::CaseDraft& draft,
                  bool withLicence = false) {
  const db::TableDef* def = db::schemaTable(table);
  for (const ColumnText& edit : texts) {
    if (edit.first == schema::kLicenceNo && !withLicence) continue;
    const db::ColumnDef* column = def ? def->column(edit.first) : nullptr;
    if (!column) return DbResult::failure(QStringLiteral("%1 没有字段 %2").arg(table, edit.first));
    const SavedValue saved = Field_Save_Value(db::adoTypeOf(column->type), edit.second);
    if (saved.kind == SavedValue::Kind::Empty)
      return DbResult::failure(QStringLiteral("%1 的字段 %2 不能保存").arg(table, edit.first));
    draft.set(column->name, saved.kind == SavedValue::Kind::Null ? QVariant() : saved.value);
  }
  return DbResult::success();
}

void putValues(const QList<ColumnValue>& values, casestore::CaseDraft& draft) {
  for (const ColumnValue& value : values) draft.set(value.first, value.second);
}

DbResult missingRow() {
  return DbResult::failure(QStringLiteral("无法取得该项目信息,可能已经被删除,请退出后刷新列表..."));
}

// A store's outcome as the editor reports it: a missing row in the editor's words, a refused value
// with its columns named.
DbResult resultOf(const casestore::SaveOutcome& saved) {
  switch (saved.status) {
    case casestore::SaveStatus::Saved:
      return DbResult::success();
    case casestore::SaveStatus::NotFound:
      return missingRow();
    case casestore::SaveStatus::Refused:
      return DbResult::failure(casestore::refusedColumnsMessage(saved.columns));
    case casestore::SaveStatus::Failed:
      break;
  }
  return saved.error;
}

// The shown row. The archive has no key and may hold a 申请序号 twice: there the licence shown narrows
// it down.
casestore::RowKey projectKey(const ProjectEdits& edits) {
  const auto serial = qint32(edits.serial.value());
  if (edits.table == schema::kRegisterTable) return {serial, std::nullopt};
  return {serial, edits.licence};
}

// The shown row's columns for a related row, by the copy table.
void copyColumns(const db::Record& source, const QString& target, unsigned into, casestore::CaseDraft& draft) {
  const db::TableDef* def = db::schemaTable(target);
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
    draft.set(column->name, value);
  }
}

// The related row found by the column holding the licence, or added; then its draft written.
DbResult writeRelatedRow(db::Connection& connection, const QString& table, const QString& byColumn,
                         const ProjectEdits& edits,
                         const std::function<DbResult(bool added, casestore::CaseDraft&)>& fill) {
  casestore::RecordStore store(connection, table);
  const db::ReadResult<casestore::FoundRow> row = store.findOrAdd(byColumn, edits.licence);
  if (!row) return row.error();
  casestore::CaseDraft draft;
  if (const DbResult filled = fill(row->added, draft); !filled.ok) return filled;
  return resultOf(store.rewrite({row->serial, std::nullopt}, draft, casestore::KeyedRows::AtLeastOne));
}

DbResult writeRelated(db::Connection& connection, const ProjectEdits& edits, const db::Record& source) {
  const bool change = edits.related == RelatedKind::Change;
  const QString table = change ? schema::kChangeTable : schema::kExtensionTable;
  return writeRelatedRow(connection, table, schema::kLicenceNo, edits, [&](bool, casestore::CaseDraft& draft) {
    copyColumns(source, table, change ? ToChange : ToExtension, draft);
    draft.set(schema::kProjectType, change ? 1020 : 1030);
    const DbResult put = putTexts(table, edits.relatedTexts, draft);
    if (change && edits.changeType) draft.set(QStringLiteral("变更类型"), *edits.changeType);
    return put;
  });
}

DbResult writeTransfer(db::Connection& connection, const ProjectEdits& edits, const db::Record& source) {
  const QString table = schema::kTransferTable;
  const QString byColumn = QStringLiteral("原许可证号");
  return writeRelatedRow(connection, table, byColumn, edits, [&](bool added, casestore::CaseDraft& draft) {
    if (added) {
      // A new transfer row starts from the shown row and is found by its licence from now on.
      copyColumns(source, table, ToTransfer, draft);
      draft.set(schema::kProjectType, 1060);
      draft.set(byColumn, edits.licence);
    }
    const DbResult put = putTexts(table, edits.transferTexts, draft);
    if (edits.transferMode) draft.set(QStringLiteral("采矿权转让方式"), *edits.transferMode);
    return put;
  });
}

DbResult writeProject(db::Connection& connection, const ProjectEdits& edits) {
  casestore::CaseDraft draft;
  putValues(edits.rowValues, draft);
  if (const DbResult put = putTexts(edits.table, edits.rowTexts, draft); !put.ok) return put;
  if (edits.area) draft.set(schema::kAreaCoords, *edits.area);
  if (edits.related == RelatedKind::Change && edits.changeType)
    draft.set(QStringLiteral("变更类型"), *edits.changeType);
  // A row deleted meanwhile by another program is a failure, not a save of nothing.
  casestore::RecordStore store(connection, edits.table);
  const casestore::RowKey key = projectKey(edits);
  DbResult done = resultOf(store.rewrite(key, draft));
  if (!done.ok) return done;
  if (edits.related == RelatedKind::None && !edits.transfer) return done;
  // The related rows copy the shown row as it now stands.
  const db::ReadResult<std::optional<db::Record>> source = store.read(key);
  if (!source.ok()) return source.error();
  if (!*source) return missingRow();
  if (edits.related != RelatedKind::None) done = writeRelated(connection, edits, **source);
  if (done.ok && edits.transfer) done = writeTransfer(connection, edits, **source);
  return done;
}

DbResult writeDelineation(db::Connection& connection, const DelineationEdits& edits) {
  const QString table = schema::kDelineationTable;
  casestore::CaseDraft draft;
  putValues(edits.rowValues, draft);
  if (const DbResult put = putTexts(table, edits.rowTexts, draft, true); !put.ok) return put;
  if (edits.area) draft.set(schema::kAreaCoords, *edits.area);
  casestore::RecordStore store(connection, table);
  return resultOf(store.rewrite({qint32(edits.serial.value()), std::nullopt}, draft, casestore::KeyedRows::AtLeastOne));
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
