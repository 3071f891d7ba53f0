/*
 * Reads and writes the register of issued documents, and the remark and archive number of the case
 * rows. The find functions build a condition and share firstDocument, which turns the
 * lowest-numbered match into a StoredDocument. A save passes the refusal check, the date
 * conversion, the pending code and the archive lookup before it touches the register, so a bad
 * draft fails before any write. Table names cannot be bound as parameters, so a name taken as text
 * is checked with isCaseTable before it is joined into SQL.
 */
#include "veltrane/documents/DocumentStore.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/SerialNumbers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"

namespace documents {

namespace {

const QString& kTable = schema::kDocumentTable;
const QString kSelect = QStringLiteral("select * from ") + schema::kDocumentTable + QStringLiteral(" where ");

// Three outcomes are kept apart: an error when the query fails, an empty optional when no row
// matches, and otherwise the row with the lowest 序号, so repeated lookups agree when several rows
// match.
db::ReadResult<std::optional<StoredDocument>> firstDocument(db::Connection& connection, const QString& condition,
                                                            const QVariantList& params) {
  const auto rows = connection.query(kSelect + condition + QStringLiteral(" order by 序号"), params);
  if (!rows) return rows.error();
  if (rows.isEmpty()) return std::optional<StoredDocument>();
  const db::Record& row = rows.at(0);
  StoredDocument stored;
  stored.serial = qint32(row.number(QStringLiteral("序号")));
  stored.texts.number = db::FieldText(row, QStringLiteral("文号"));
  stored.texts.copyTo = db::FieldText(row, QStringLiteral("抄送"));
  const QDate date = row.date(QStringLiteral("发文时间"));
  // A Null date cannot be formatted and becomes ""; 5 March 2024 becomes "2024年3月5日".
  stored.texts.date = date.isValid() ? vb::format(date, u"yyyy年m月d日") : QString();
  stored.texts.body = db::FieldText(row, QStringLiteral("正文"));
  stored.texts.head = db::FieldText(row, QStringLiteral("公文文头"));
  stored.drafter = db::FieldText(row, QStringLiteral("拟稿"));
  stored.signer = db::FieldText(row, QStringLiteral("签发"));
  return std::optional<StoredDocument>(stored);
}

}  // namespace

bool isCaseTable(const QString& table) {
  static const QStringList tables{schema::kRegisterTable, schema::kArchiveTable,   schema::kDelineationTable,
                                  schema::kChangeTable,   schema::kExtensionTable, schema::kCancellationTable,
                                  schema::kTransferTable};
  return tables.contains(table);
}

int pendingCode(const QString& table) {
  if (table == kChangeTable) return 20;
  if (table == kExtensionTable) return 30;
  if (table == kTransferTable) return 60;
  return 10;
}

db::ReadResult<std::optional<StoredDocument>> findByLicence(db::Connection& connection, const QString& type,
                                                            const QString& licence) {
  // Without this check an empty licence could match a row stored with an empty licence number and
  // return another case's document.
  if (licence.isEmpty()) return std::optional<StoredDocument>();
  return firstDocument(connection, QStringLiteral("公文类别=? and 许可证号=?"), {type, licence});
}

db::ReadResult<std::optional<StoredDocument>> findBySerial(db::Connection& connection, const QString& type, qint32 sqxh,
                                                           std::optional<int> code) {
  // Without a code, documents of different case tables that share a 申请序号 can match, and the lowest
  // 序号 wins.
  if (code)
    return firstDocument(connection, QStringLiteral("申请序号=? and 项目类型=? and 公文类别=?"), {sqxh, *code, type});
  return firstDocument(connection, QStringLiteral("申请序号=? and 公文类别=?"), {sqxh, type});
}

db::ReadResult<QString> Get_XMDAH(db::Connection& connection, const QString& table, const QString& licence) {
  if (licence.trimmed().isEmpty()) return QString();
  // An empty table name is replaced before the check, because isCaseTable would reject it.
  const QString caseTable = table.isEmpty() ? kNewTable : table;
  if (!isCaseTable(caseTable)) return QString();
  const auto value = connection.scalar(
      QStringLiteral("select 项目档案号 from ") + caseTable + QStringLiteral(" where 许可证号 = ?"), {licence});
  if (!value) return value.error();
  return value->isNull() ? QString() : value->toString();
}

std::optional<QVariant> documentDate(const QString& dateText) {
  // An empty QVariant is a valid result that stores Null, while std::nullopt means the text could
  // not be read as a date.
  if (dateText.trimmed().isEmpty()) return QVariant();
  if (const std::optional<QDate> date = vb::cDate(dateText.trimmed())) return QVariant(*date);
  return std::nullopt;
}

QString saveRefusal(const DocumentDraft& draft) {
  if (draft.type == kPenaltyDecisionType && draft.sqxh < 1)
    return QStringLiteral("许可证号未从登记库调入，处罚决定书不能保存！");
  return {};
}

db::DbResult saveDocument(db::Connection& connection, const DocumentDraft& draft) {
  if (const QString refusal = saveRefusal(draft); !refusal.isEmpty()) return db::DbResult::failure(refusal);
  const std::optional<QVariant> date = documentDate(draft.texts.date);
  if (!date) return db::DbResult::failure(QStringLiteral("类型不匹配"), 13);
  const bool zoneReply = draft.type == kZoneReplyType;
  const int code = pendingCode(draft.table);
  // A zone reply stores no archive number, so the lookup is skipped and cannot fail the save.
  const auto archive =
      zoneReply ? db::ReadResult<QString>(QString()) : Get_XMDAH(connection, draft.table, draft.licence);
  if (!archive) return archive.error();
  QStringList columns{QStringLiteral("文号"),    QStringLiteral("抄送"),     QStringLiteral("发文时间"),
                      schema::kProjectType,      QStringLiteral("公文类别"), schema::kCaseSerial,
                      QStringLiteral("拟稿"),    QStringLiteral("签发"),     QStringLiteral("正文"),
                      QStringLiteral("公文文头")};
  // Values pair with columns by position; a column added to one list needs its value at the same
  // place in the other.
  QVariantList values{draft.texts.number, draft.texts.copyTo, *date,         code,
                      draft.type,         draft.sqxh,         draft.drafter, draft.signer,
                      draft.texts.body,   draft.texts.head};
  if (!zoneReply) {
    columns << schema::kLicenceNo << schema::kArchiveNo;
    values << draft.licence << *archive;
  }
  // The callback uses the new serial only if no row exists yet. A transfer case with 申请序号 7 is
  // looked up as (7, 60, type): the first save inserts, and a second finds that row and updates
  // it.
  const db::SerialResult saved = db::insertWithNewSerial(connection, kTable, [&](db::Connection& c, qint32 serial) {
    const auto found = c.scalar(QStringLiteral("select min(序号) from ") + schema::kDocumentTable +
                                    QStringLiteral(" where 申请序号=? and 项目类型=? and 公文类别=?"),
                                {draft.sqxh, code, draft.type});
    if (!found) return found.error();
    const QVariant& existing = *found;
    // min over no rows yields Null, so Null means insert; with duplicates the row with the lowest
    // 序号 is updated.
    if (!existing.isNull() && existing.isValid()) {
      QString sql = QStringLiteral("update ") + schema::kDocumentTable + QStringLiteral(" set ");
      for (qsizetype i = 0; i < columns.size(); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + columns[i] + QStringLiteral("=?");
      // The existing serial goes last because its placeholder follows those of the set list.
      return c.execute(sql + QStringLiteral(" where 序号=?"), values + QVariantList{existing});
    }
    return c.insertRow(kTable, QStringList{QStringLiteral("序号")} + columns, QVariantList{serial} + values);
  });
  return saved.ok ? db::DbResult::success() : saved.error;
}

db::DbResult deleteDocuments(db::Connection& connection, const QVariantList& serials) {
  std::vector<QVariantList> rows;
  for (const QVariant& serial : serials) rows.push_back({serial});
  db::Transaction transaction(connection);
  db::DbResult deleted = connection.executeMany(
      QStringLiteral("delete from ") + schema::kDocumentTable + QStringLiteral(" where 序号=?"), rows);
  // After a failed delete the transaction is left without a commit, so none of the rows go.
  return deleted ? transaction.commit() : deleted;
}

void reportRegisterFailure(QWidget* parent) {
  ui::notify(parent, QStringLiteral("打开[发文记录]时出错！该表数据结构已经变更。"), ui::MsgIcon::Information,
             QStringLiteral("警告"));
}

QString saveFailureText(const db::DbResult& result) {
  return db::errorText(result);
}

db::ReadResult<QString> readRemark(db::Connection& connection, const QString& table, qint32 sqxh) {
  if (!isCaseTable(table)) return QString();
  const auto rows =
      connection.query(QStringLiteral("select 备注 from ") + table + QStringLiteral(" where 申请序号=?"), {sqxh});
  if (!rows) return rows.error();
  return rows.isEmpty() ? QString() : db::FieldText(rows.at(0), QStringLiteral("备注"));
}

db::DbResult saveRemark(db::Connection& connection, const QString& table, qint32 sqxh, const QString& remark) {
  // Reading from an unknown table just gives "", but a write has to report that nothing was
  // stored.
  if (!isCaseTable(table)) return db::DbResult::failure(QStringLiteral("[") + table + QStringLiteral("]不是案件表"));
  return connection.execute(QStringLiteral("update ") + table + QStringLiteral(" set 备注=? where 申请序号=?"),
                            {remark, sqxh});
}

}  // namespace documents
