/*
 * Composes the two payment reminders and hands them over for editing and printing. The functions
 * that build the texts work only on their arguments, so they need neither database nor printer.
 * The issuing functions get the print desk, fill a draft with type, case serial, table, licence
 * and texts, and pass it on with printReminder as the printing step.
 */
#include "veltrane/fees/FeeReminder.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/documents/DocumentDraft.h"
#include "veltrane/documents/IssueDocument.h"
#include "veltrane/printing/documents/DocumentPrinting.h"

namespace fees {

namespace {

const QString kEnd = QStringLiteral("\r\n");

// Three lines, each with its own line end; they close the body of both reminders.
QString bankLines(const documents::FeeAccount& account) {
  return QStringLiteral("   开户行：") + account.bank + kEnd + QStringLiteral("   户  名：") + account.holder + kEnd +
         QStringLiteral("   账  号：") + account.number + kEnd;
}

documents::DocumentTexts newNotice(const QString& body, const QDate& today) {
  documents::DocumentTexts texts;
  texts.body = body;
  // A fixed text on each new notice, not drawn from a counter.
  texts.number = QStringLiteral("编号：0001");
  texts.date = vb::format(today, u"yyyy年m月d日");
  texts.copyTo = QStringLiteral("抄送：     （省、区、市）地矿主管部门");
  return texts;
}

// A date text of the list ("yyyy年mm月", "yyyy年mm月dd日") written again with the given pattern.
QString reformatDate(const QString& text, QStringView mask) {
  QString digits = text;
  // "2003年05月" becomes "2003/05/" and "2003年05月06日" becomes "2003/05/06".
  digits.replace(QStringLiteral("年"), QStringLiteral("/")).replace(QStringLiteral("月"), QStringLiteral("/"));
  digits.remove(QStringLiteral("日"));
  // A year and month alone make no date, so the first of the month is added: "2003/05/" becomes
  // "2003/05/1", which the pattern "yyyy年m月" writes as "2003年5月".
  if (digits.endsWith(u'/')) digits += u'1';
  const std::optional<QDate> d = vb::cDate(digits);
  // A text that cannot be read as a date goes into the notice as it stands.
  return d ? vb::format(*d, mask) : text;
}

documents::DocumentOutcome printReminder(documents::DocumentContext& c, const documents::DocumentTexts& texts) {
  return documents::PrintFeeReminder(c, texts);
}

}  // namespace

documents::DocumentTexts useFeeReminderTexts(const ArrearsRow& row, const QString& unitCode,
                                             const documents::FeeAccount& account, const QDate& today) {
  // The list holds thousand yuan and the notice names yuan: "12.5" becomes "12500". As the list
  // text has one decimal, the sum moves in steps of 100 yuan.
  const QString yuan = (money::Decimal::val(row.owed) * 1000).toFixed(0);
  // Drops the six-digit code and then the blank after it; a text of six characters or fewer leaves
  // the name empty.
  const QString authority = unitCode.mid(6).trimmed();
  // The year of the 30 June deadline comes from today, since the row carries no payment year.
  const QString body =
      row.holder + QStringLiteral("：") + kEnd + QStringLiteral("    你单位于") +
      reformatDate(row.validity, u"yyyy年m月") + QStringLiteral("在") + authority +
      QStringLiteral("领取采矿许可证（证号") + row.licence + QStringLiteral("），") +
      QStringLiteral("根据《矿产资源开采登记管理办法》第九条规定，你公司应在许可证有效期") +
      QStringLiteral("内逐年按矿区范围面积交纳采矿权使用费，") + QString::number(today.year()) +
      QStringLiteral("年6月30日前应缴款") + yuan + QStringLiteral("元。") + kEnd +
      QStringLiteral(
          "    因你单位未按上述要求按期足额缴纳使用费，我部门将按《矿产资源开采登记管理办法》第二十一条的规定，") +
      QStringLiteral("从7月1日起每日加收千分之二的滞纳金；逾期仍不缴纳的，将由原发证机关吊销采矿许可证。") + kEnd +
      QStringLiteral("  特此通知。 ") + kEnd + kEnd + bankLines(account);
  return newNotice(body, today);
}

documents::DocumentTexts priceReminderTexts(const InstalmentNotice& notice, const documents::FeeAccount& account,
                                            const QDate& today) {
  // Used twice in the body, as the last day for the payment and as the day from which the
  // surcharge runs, so both always read the same.
  const QString due = reformatDate(notice.plannedDate, u"yyyy年m月d日");
  const QString body =
      notice.holder + QStringLiteral("：") + kEnd + QStringLiteral("    你单位应于") + due +
      QStringLiteral("前交纳采矿权价款") + money::Decimal::val(notice.plannedAmount).toFixed(3) +
      QStringLiteral("万元。") + kEnd +
      QStringLiteral(
          "    如你单位未能按期足额缴纳采矿权价款，我部将根据《矿产资源开采登记管理办法》第二十一条的规定，") +
      QStringLiteral("从") + due +
      QStringLiteral("起每日加收千分之二的滞纳金；逾期仍不缴纳的，将由原发证机关吊销采矿许可证。") + kEnd +
      QStringLiteral("    特此通知。 ") + kEnd + kEnd + bankLines(account);
  return newNotice(body, today);
}

void issueUseFeeReminder(const FeeContext& context, const ArrearsRow& row, QWidget* parent) {
  // Calling an empty std::function throws, hence the test first. Without a desk no notice is begun
  // and no message appears.
  documents::PrintDesk* desk = context.desk ? context.desk() : nullptr;
  if (!desk) return;
  documents::DocumentDraft draft;
  draft.type = documents::kFeeReminderType;
  // The serial arrives as list text; toInt gives 0 when it is not a whole number.
  draft.sqxh = row.serial.toInt();
  draft.table = schema::kRegisterTable;
  draft.licence = row.licence;
  // The account is read from the settings at each issue, so a changed account shows in the next
  // notice.
  draft.texts = useFeeReminderTexts(row, context.unitCode, documents::FeeAccount::fromSettings(), QDate::currentDate());
  documents::editAndPrint(*context.connection, *desk, draft, 10, printReminder, parent);
}

void issuePriceReminder(const FeeContext& context, const InstalmentNotice& notice, QWidget* parent) {
  documents::PrintDesk* desk = context.desk ? context.desk() : nullptr;
  if (!desk) return;
  documents::DocumentDraft draft;
  draft.type = documents::kPriceNoticeType;
  // Filed under the licence's registered row, so it never lands on another case's notice.
  const auto serial = context.connection->scalar(QStringLiteral("select 申请序号 from ") + schema::kRegisterTable +
                                                     QStringLiteral(" where 许可证号 = ? and 项目类型 > 1000"),
                                                 {notice.licence});
  // A failed lookup ends here with a message, before a draft without a proper serial could be
  // edited or printed.
  if (!serial) {
    ui::critical(parent, db::errorText(serial.error(), db::ErrorTextForm::Usual), QString());
    return;
  }
  draft.sqxh = serial->toInt();
  draft.table = schema::kRegisterTable;
  draft.licence = notice.licence;
  draft.texts = priceReminderTexts(notice, documents::FeeAccount::fromSettings(), QDate::currentDate());
  documents::editAndPrintForLicence(*context.connection, *desk, draft, printReminder, parent);
}

}  // namespace fees
