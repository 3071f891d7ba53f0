/*
 * Prepares the transfer approval letter for editing and prints it. The draft path looks for a
 * stored letter first and composes one from the case row only when the lookup succeeds and finds
 * nothing. The print path opens the layout session, settles the texts and hands them to the print
 * routine. Both paths take the heading from Get_DocHead, so a heading in stored or prepared texts
 * is not used.
 */
#include "veltrane/documents/TransferLetter.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "veltrane/documents/DocumentHead.h"
#include "veltrane/documents/DocumentStore.h"
#include "veltrane/documents/LayoutSession.h"
#include "veltrane/printing/documents/DocumentPrinting.h"

namespace documents {

namespace {

// M and d carry no leading zero: 5 March 2024 gives 2024年3月5日.
QString longDate(const QDate& date) {
  return date.toString(QStringLiteral("yyyy年M月d日"));
}

// Fills the texts except the heading and clears both names; type, serial, table, licence and
// heading must already be set by the caller.
void composeLetter(const db::Record& row, const QDate& today, DocumentDraft& draft) {
  const auto field = [&row](const char16_t* column) { return db::FieldText(row, QString::fromUtf16(column)); };
  // A missing row leaves the names and the date empty; a row without a transferee shows the blank.
  const bool none = row.count() == 0;
  QString transferee = field(u"受让人");
  if (!none && transferee.isEmpty()) transferee = QString(17, u'_');
  draft.texts.number = field(u"审批文号");
  draft.texts.body = field(u"转让申请人") + QStringLiteral("：\r\n    你单位报来的") +
                     db::FieldText(row, schema::kMineName) + QStringLiteral("采矿权转让给") + transferee +
                     QStringLiteral(
                         "申请资料，经审查，符合《探矿权采矿权转让管理办法》中有关采矿权转让的规定，现批复准予转让。"
                         "请你单位自收到转让批复后60日内，依据《矿产资源开采登记管理办法》的规定，"
                         "办理采矿权变更登记手续。");
  const QDate issued = row.date(QStringLiteral("签发时间"));
  draft.texts.date = none ? QString() : longDate(issued.isValid() ? issued : today);
  draft.texts.copyTo = QStringLiteral("抄送：***省国土资源厅");
  draft.drafter.clear();
  draft.signer.clear();
}

}  // namespace

db::ReadResult<DocumentDraft> transferLetterDraft(db::Connection& connection, qint32 sqxh, const QString& licence,
                                                  const QDate& today) {
  DocumentDraft draft;
  draft.type = kTransferReplyType;
  draft.sqxh = sqxh;
  draft.table = kTransferTable;
  draft.licence = licence;
  draft.texts.head = Get_DocHead(kTransferReplyType);
  const auto read = findBySerial(connection, kTransferReplyType, sqxh, pendingCode(kTransferTable));
  if (!read.ok()) return read.error();
  if (const std::optional<StoredDocument>& stored = *read) {
    // The assignment below replaces all the texts at once, so the current heading is kept aside
    // and put back afterwards.
    const QString head = draft.texts.head;
    draft.texts = stored->texts;
    draft.texts.head = head;
    draft.drafter = stored->drafter;
    draft.signer = stored->signer;
    return draft;
  }
  const auto rows = connection.query(
      QStringLiteral("select * from ") + schema::kTransferTable + QStringLiteral(" where 申请序号=?"), {sqxh});
  if (!rows) return rows.error();
  // An empty Record has a count of 0, which composeLetter takes as a missing case row.
  composeLetter(rows.isEmpty() ? db::Record() : rows.at(0), today, draft);
  return draft;
}

DocumentOutcome printTransferLetter(PrintDesk& desk, db::Connection& connection, QWidget* parent, qint32 sqxh,
                                    const QString& transferLicence, const std::optional<DocumentTexts>& prepared) {
  LayoutSession session(desk, connection);
  if (!session.open(parent)) return DocumentOutcome::LayoutFailed;
  DocumentTexts texts = prepared.value_or(DocumentTexts{});
  texts.head = Get_DocHead(kTransferReplyType);
  const DocumentCase documentCase{kTransferTable, db::CaseSerial(sqxh), transferLicence, {}};
  return session.run(parent, [&](DocumentContext& context) {
    // The flag tells the print whether texts were handed in; the texts alone cannot show it, since
    // prepared ones may be empty too.
    return PrintTransferReply(context, documentCase, texts, prepared.has_value());
  });
}

}  // namespace documents
