/*
 * Turns the texts of a letter into numbered report values, and composes such texts for a transfer
 * approval from its case row. ComposeTransferReply writes into a DocumentTexts that FillLetter can
 * read afterwards. The date travels between them as text, so the form written by the first must
 * stay readable for the second.
 */
#include "veltrane/printing/documents/LetterFills.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "veltrane/printing/documents/ChineseNumerals.h"

namespace documents {

FillResult FillLetter(const DocumentTexts& texts, int which, report::ValueList& v, bool allowBlankDate) {
  QString date;
  if (which & LetterDate) {
    // The blank date has to match the constant exactly, spaces included; any other text goes
    // through cDate.
    if (allowBlankDate && texts.date == kBlankLetterDate) {
      date = kBlankLetterDate;
    } else {
      // The date is settled before the first write to v, so a refusal leaves the value list as it
      // was.
      const std::optional<QDate> d = vb::cDate(texts.date);
      if (!d)
        return FillResult::refused(QStringLiteral("发文日期“") + texts.date +
                                   QStringLiteral("”不是有效的日期，无法打印！"));
      date = ChineseDate(*d);
    }
  }
  if (which & LetterNumber) v[1] = texts.number;
  if (which & LetterBody) v[2] = texts.body;
  if (which & LetterDate) v[3] = date;
  if (which & LetterCopyTo) v[4] = texts.copyTo;
  if (which & LetterHead) v[10] = texts.head;
  return {};
}

void ComposeTransferReply(const db::Record& row, const QDate& today, DocumentTexts& texts) {
  QString number = db::FieldText(row, QStringLiteral("审批文号"));
  if (number.isEmpty())
    number = QStringLiteral("Ostrovar矿转字(") + QString::number(today.year()) + QStringLiteral(")第  号");
  const QString applicant = db::FieldText(row, QStringLiteral("转让申请人"));
  const QString mine = db::FieldText(row, schema::kMineName);
  QString transferee = db::FieldText(row, QStringLiteral("受让人"));
  if (transferee.isEmpty()) transferee = QString(17, QLatin1Char('_'));
  const QDate issued = row.date(QStringLiteral("签发时间"));

  texts.number = number;
  texts.body = applicant + QStringLiteral("：\r\n    你单位报来的") + mine + QStringLiteral("采矿权转让给") +
               transferee +
               QStringLiteral(
                   "申请资料，经审查，符合《探矿权采矿权管理办法》中有关采矿权转让的规定，现批复准予转让。"
                   "请你单位自收到转让批复后60日内，依据《矿产资源开采登记管理办法》的规定，"
                   "办理采矿权变更登记手续。");
  // Without a valid 签发时间 the text becomes the blank constant, which FillLetter passes on unchanged
  // only when called with allowBlankDate.
  texts.date = issued.isValid() ? vb::format(issued, u"YYYY年M月D日") : kBlankLetterDate;
  texts.copyTo = QStringLiteral("抄送：***省国土资源厅");
}

}  // namespace documents
