/*
 * Composes the number, date, copy-to line and body of a notice from a NoticeCase. defaultNotice
 * works out the shared parts and picks one body builder by kind; the builders only read the case
 * and return text. For a use-fee notice the caller runs fillFeeBlanks on its print texts first,
 * because feeBody inserts them as they stand. The fee account is read from an ini file by
 * FeeAccount::fromSettings and reaches feeBody inside the case.
 */
#include "veltrane/documents/NoticeComposer.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "veltrane/documents/DocumentDraft.h"

#include <QSettings>

namespace documents {

namespace {

const QString kNoticeComposerLineEnd = QStringLiteral("\r\n");

// Only the test trims: a text with content comes back with its outer blanks, while an empty one or
// one of spaces alone gives the underscores.
QString orBlank(const QString& text, const QString& blank) {
  return text.trimmed().isEmpty() ? blank : text;
}

QString issueBody(const NoticeCase& n) {
  return QStringLiteral("__________县（市、区）人民政府：") + kNoticeComposerLineEnd + QStringLiteral("    ") +
         n.print.holder + QStringLiteral("申请开采位于你县（市、区）行政区域内的") +
         orBlank(n.print.mineral, QStringLiteral("_________")) +
         QStringLiteral("资源，已经我部审查批准，并颁发了采矿许可证。") + kNoticeComposerLineEnd +
         QStringLiteral("    采矿许可证号：") + orBlank(n.licence, QStringLiteral("_____________")) +
         kNoticeComposerLineEnd +
         QStringLiteral("    请按《矿产资源开采登记管理办法》第八条的规定，在90日内对该矿的矿区范围进行公告。") +
         kNoticeComposerLineEnd + QStringLiteral("附：采矿许可证副本复印件。") + kNoticeComposerLineEnd;
}

QString grantBody(const NoticeCase& n) {
  return n.print.holder + QStringLiteral("：") + kNoticeComposerLineEnd + QStringLiteral("   你单位于") +
         n.print.acceptDate +
         QStringLiteral(
             "申报的Veltrane资料经审查合格，准予领取采矿许可证。请在收到本通知的"
             "30日内按《矿产资源开采登记管理办法》第九条的规定缴纳采矿权使用费，"
             "若申请由国家出资勘查形成的采矿权，还应按第十条的规定缴纳采矿权价款后"
             "办理登记手续，领取采矿许可证。") +
         kNoticeComposerLineEnd + kNoticeComposerLineEnd + QStringLiteral("开户银行：") + kNoticeComposerLineEnd +
         QStringLiteral("帐    户：") + kNoticeComposerLineEnd + QStringLiteral("收款单位：") + kNoticeComposerLineEnd;
}

QString refuseBody(const NoticeCase& n) {
  QString body = n.print.holder + QStringLiteral("：") + kNoticeComposerLineEnd + QStringLiteral("   你单位于") +
                 n.print.acceptDate +
                 QStringLiteral(
                     "申报的Veltrane资料经审查，不符合《矿产资源开采登记管理办法》的有关规定，"
                     "存在下列问题，暂不予办理Veltrane：") +
                 kNoticeComposerLineEnd;
  // The body already ends in a line end here, so seven more leave seven empty lines above 处理意见.
  for (int i = 0; i < 7; ++i) body += kNoticeComposerLineEnd;
  return body + QStringLiteral("处理意见：") + kNoticeComposerLineEnd +
         QStringLiteral(
             "    （注：处理意见有两种：1、请你单位在收到通知后的30天内到登记管理机关取回申请资料并修改补充完善后"
             "再报登记管理机关进行Veltrane。2、你单位申报Veltrane手续未按法定程序进行，故不予办理Veltrane。）") +
         kNoticeComposerLineEnd;
}

// Holder, area, validity and fee go in unchecked, so empty ones would leave gaps in the sentences;
// only the licence gets its underscores here. Payment is asked from the year after today: composed
// in 2024, the text says 从2025年起.
QString feeBody(const NoticeCase& n) {
  const forms::PrintTexts& p = n.print;
  return p.holder + QStringLiteral("：") + kNoticeComposerLineEnd +
         QStringLiteral("    你单位于____年___月已在Ostrovar领取采矿许可证（证号：") +
         orBlank(n.licence, QStringLiteral("_____________")) + QStringLiteral("）。矿区范围面积") + p.area +
         QStringLiteral("平方公里，有效期自") + p.validity +
         QStringLiteral(
             "，根据《矿产资源开采登记管理办法》第九条规定，你公司应在许可证有效期"
             "内逐年按矿区范围面积交纳采矿权使用费，每年应缴款") +
         p.fee + QStringLiteral("元。") + kNoticeComposerLineEnd + QStringLiteral("    请你公司从") +
         QString::number(n.today.year() + 1) +
         QStringLiteral("年起采矿权有效期内的每年6月30日前，将采矿权使用费汇入Ostrovar帐号。") +
         kNoticeComposerLineEnd +
         QStringLiteral(
             "    我部委托省级地质矿产主管部门对你公司的采矿权使用费缴纳情况进行监督检查。"
             "如你公司未按上述要求按期足额缴纳使用费，我部将按《矿产资源开采登记管理办法》第二十一条的规定，"
             "从7月1日起每日加收千分之二的滞纳金；逾期仍不缴纳的，将由原发证机关吊销采矿许可证。") +
         kNoticeComposerLineEnd + QStringLiteral("  特此通知。 ") + kNoticeComposerLineEnd + kNoticeComposerLineEnd +
         QStringLiteral("   Ostrovar账号：") + kNoticeComposerLineEnd + QStringLiteral("   开户行：") + n.account.bank +
         kNoticeComposerLineEnd + QStringLiteral("   户  名：") + n.account.holder + kNoticeComposerLineEnd +
         QStringLiteral("   账  号：") + n.account.number + kNoticeComposerLineEnd;
}

}  // namespace

QString noticeType(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::Issue:
      return kIssueNoticeType;
    case NoticeKind::Grant:
      return kGrantNoticeType;
    case NoticeKind::Refuse:
      return kRefuseNoticeType;
    case NoticeKind::Fee:
      break;
  }
  // Fee leaves the switch by break and gets its type here, so every path returns a value.
  return kFeeNoticeType;
}

FeeAccount FeeAccount::fromSettings() {
  QSettings settings(ProgramFolder::filePath(QStringLiteral("veltrane.ini")), QSettings::IniFormat);
  // The group must be entered before the reads: it turns Bank into FeeNotice/Bank. A missing key
  // yields an invalid QVariant, whose toString is empty.
  settings.beginGroup(QStringLiteral("FeeNotice"));
  return {settings.value(QStringLiteral("Bank")).toString(), settings.value(QStringLiteral("Holder")).toString(),
          settings.value(QStringLiteral("Account")).toString()};
}

void fillFeeBlanks(forms::PrintTexts& print) {
  print.holder = orBlank(print.holder, QStringLiteral("___________"));
  // Length decides here, so a validity holding just 至 also counts as blank. The replacement has 16
  // characters and underscores are not blank, so a second call changes nothing.
  if (print.validity.size() < 4) print.validity = QStringLiteral("_______至________");
  print.area = orBlank(print.area, QStringLiteral("_______"));
  print.fee = orBlank(print.fee, QStringLiteral("_______"));
}

DocumentTexts defaultNotice(NoticeKind kind, const NoticeCase& n) {
  DocumentTexts texts;
  // The limit is five characters, so a licence of exactly four also gives 0000, while 12345 gives
  // 2345.
  const QString serial = n.licence.size() < 5 ? QStringLiteral("0000") : n.licence.right(4);
  const std::optional<QDate> issued = vb::cDate(n.print.issueDate.trimmed());
  texts.date = vb::format(issued ? *issued : n.today, u"yyyy年m月d日");
  // The year is today's even when the date line shows the issue date: issued in 2023 and composed
  // in 2024, the number carries [2024] beside a 2023 date. Only the use-fee notice takes the
  // docNo3 prefix.
  texts.number = (kind == NoticeKind::Fee ? n.docNo3 : n.docNo1) + QLatin1Char('[') + QString::number(n.today.year()) +
                 QLatin1Char(']') + serial + QStringLiteral("号");
  texts.copyTo = QStringLiteral("抄送：");
  switch (kind) {
    case NoticeKind::Issue:
      texts.body = issueBody(n);
      break;
    case NoticeKind::Grant:
      texts.body = grantBody(n);
      break;
    case NoticeKind::Refuse:
      texts.body = refuseBody(n);
      break;
    case NoticeKind::Fee:
      texts.body = feeBody(n);
      break;
  }
  return texts;
}

}  // namespace documents
