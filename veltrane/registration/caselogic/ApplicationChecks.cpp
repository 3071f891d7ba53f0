/*
 * Holds the rules for an application's texts: value checks (Check01), required boxes (Check02),
 * the conditions for giving a licence number (qianfa_OK) and the arithmetic of the validity dates.
 * The functions take strings and return messages, box positions and new texts, leaving focus and
 * box writes to the caller. Check01 and Check02 end in approvalDateChecks and approvalRequired,
 * which take the tab as a parameter so that other screens can use them. A default outcome means
 * passed; warnings may come without a failure.
 */
#include "veltrane/registration/caselogic/ApplicationChecks.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/Period.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RecordRules.h"

namespace registration {

namespace appchecks {

namespace {

const QString kWarning = QStringLiteral("警告");

// The names by which the messages call the boxes (their tool tips) and the tabs the boxes are on.
QString p1Name(int i) {
  return registerFields().toolTip(kP1Array, i);
}

QString spName(int i) {
  return registerFields().toolTip(kSpArray, i);
}

// An index that the field table lacks falls back to tab 1.
int p1Tab(int i) {
  const forms::FieldSpec* field = registerFields().find(kP1Array, i);
  return field ? field->page : 1;
}

ui::Message warningMessage(const QString& text) {
  return {text, kWarning, ui::MsgIcon::Critical};
}

// The flag after the tab is set whenever the tab is 3. Checks whose tab number may be 3 for
// another reason build the failure themselves or clear the flag afterwards.
CheckOutcome fail(const QString& text, int tab, std::optional<BoxRef> focus, const QString& title = kWarning,
                  ui::MsgIcon icon = ui::MsgIcon::Critical) {
  CheckFailure failure{{text, title, icon}, tab, tab == 3, focus};
  return {failure, {}};
}

CheckOutcome failP1(int i, const QString& text) {
  return fail(text, p1Tab(i), BoxRef{BoxRef::P1, i});
}

bool blank(const QString& text) {
  return strings::TrimBlanks(text).isEmpty();
}

// The number checks of Check01 for p1DATA(i); "" when the box passes.
QString numberFault(int i, const QString& text) {
  // Boxes in this list need only be numeric; those in the next must also lie from 0 to 100, both
  // included, so "100" passes and "100.5" does not.
  static const QList<int> plain{appbox::kInvestment, appbox::kCapital,      appbox::kServiceYears, appbox::kDesignScale,
                                appbox::kUpperDepth, appbox::kLowerDepth,   appbox::kArea,         appbox::kUseFee,
                                appbox::kPriceDue,   appbox::kTotalReserves};
  static const QList<int> percent{appbox::kRecoveryRate, appbox::kDilutionRate, appbox::kDressingRecovery};
  // Empty text passes here because Check02 decides which boxes are required.
  if (text.isEmpty() || (!plain.contains(i) && !percent.contains(i))) return {};
  const QString name = QStringLiteral("[") + p1Name(i) + QStringLiteral("]");
  const std::optional<double> number = vb::cDbl(text);
  if (!number) return name + QStringLiteral("'栏必须填写数字!");
  if (percent.contains(i) && (*number < 0 || *number > 100)) return name + QStringLiteral("'栏数字超范围!");
  return {};
}

}  // namespace

// Looks for another case with the same trimmed name. The case's own serial is skipped, so saving
// it again is no duplicate: with rows 12 and 15 found, case 12 gets true because of 15. Only the
// name is bound as a parameter; table and column go into the statement as they are and must be
// schema names. A failed query returns its error, not false.
db::ReadResult<bool> nameTaken(db::Connection& connection, const QString& table, const QString& column,
                               const QString& name, qint32 serial) {
  const auto rows = connection.query(
      QStringLiteral("select 申请序号 from ") + table + QStringLiteral(" where ") + column + QStringLiteral(" = ?"),
      {strings::TrimBlanks(name)});
  if (!rows) return rows.error();
  for (const db::Record& row : rows)
    if (qint64(row.number(schema::kCaseSerial)) != serial) return true;
  return false;
}

db::ReadResult<bool> KSMC_Exist(db::Connection& connection, const QString& name, qint32 serial) {
  return nameTaken(connection, schema::kRegisterTable, schema::kMineName, name, serial);
}

ui::Message duplicateNameMessage(const QString& name) {
  return {QStringLiteral("矿山《") + name + QStringLiteral("》在库内已存在！请修改[矿山名称]后再保存。"),
          QStringLiteral("错误提示"), ui::MsgIcon::Information};
}

// Stops at the first failure, in the order name, mineral, numbers, depths, dates. An empty
// nameTaken skips the duplicate test.
CheckOutcome Check01(const ApplicationTexts& t, const std::function<bool(const QString&)>& nameTaken,
                     const QDateTime& now) {
  if (nameTaken && nameTaken(t.p1[appbox::kMineName]))
    return {CheckFailure{duplicateNameMessage(t.p1[appbox::kMineName]), 0, false, {}}, {}};
  // The box holds the code, a blank and the name, so only the first five characters are tested:
  // "12345 name" passes.
  if (!t.kcdm.isEmpty() && !vb::isNumeric(t.kcdm.left(5)))
    return fail(QStringLiteral("[开采主矿种]栏必须填写矿种代码!"), 1, BoxRef{BoxRef::Mineral, 0});
  for (int i = 0; i < 36; ++i)
    if (const QString fault = numberFault(i, t.p1[size_t(i)]); !fault.isEmpty()) return failP1(i, fault);
  // Equal depths pass; upper 200 with lower 350 fails. val reads an empty box as 0, so lower 350
  // with an empty upper fails too.
  if (vb::val(t.p1[appbox::kLowerDepth]) > vb::val(t.p1[appbox::kUpperDepth]))
    return fail(QStringLiteral("矿区起始深度应大于终止深度！"), 3, BoxRef{BoxRef::P1, appbox::kUpperDepth});

  return approvalDateChecks(t.sp, 4, now);
}

CheckOutcome approvalDateChecks(const std::array<QString, 23>& sp, int tab, const QDateTime& now,
                                const QString& badDate, IssueDateForm form) {
  const auto failAt = [tab](const QString& text, int box) {
    return CheckOutcome{CheckFailure{warningMessage(text), tab, false, BoxRef{BoxRef::SP, box}}, {}};
  };
  // The two forms differ in how an empty day is handled: the plain join of 2021, 3 and an empty
  // day gives "2021/3/", while the other leaves the text to recordrules::issueDateText.
  const QString issueDate =
      form == IssueDateForm::MonthWhenDayEmpty
          ? recordrules::issueDateText(sp[approvalbox::kIssueYear], sp[approvalbox::kIssueMonth],
                                       sp[approvalbox::kIssueDay])
          : sp[approvalbox::kIssueYear] + u'/' + sp[approvalbox::kIssueMonth] + u'/' + sp[approvalbox::kIssueDay];
  // One filled part is enough to count as given. With all three blank, both the validity of the
  // issue date and its order are left unchecked.
  const bool issueGiven =
      !(strings::TrimBlanks(sp[approvalbox::kIssueYear]) + strings::TrimBlanks(sp[approvalbox::kIssueMonth]) +
        strings::TrimBlanks(sp[approvalbox::kIssueDay]))
           .isEmpty();
  // Dates: the last failing one in this order is reported.
  std::optional<int> badBox;
  if (!period::IsValidDate(sp[approvalbox::kAcceptanceDate])) badBox = approvalbox::kAcceptanceDate;
  if (issueGiven && !period::IsValidDate(issueDate)) badBox = approvalbox::kIssueYear;
  if (!period::IsValidDate(sp[approvalbox::kValidFrom])) badBox = approvalbox::kValidFrom;
  if (!period::IsValidDate(sp[approvalbox::kValidTo])) badBox = approvalbox::kValidTo;
  if (badBox) return failAt(QStringLiteral("[") + spName(*badBox) + u']' + badDate, *badBox);

  if (!issueGiven) return {};
  const std::optional<QDate> issued = vb::cDate(issueDate);
  if (!issued) return {};
  return issueDateOrder(*issued, sp[approvalbox::kAcceptanceDate], tab, approvalbox::kIssueYear, now);
}

// An issue date before acceptance is a failure, while a distant one is only a warning. If the
// acceptance date cannot be read, the order is not compared.
CheckOutcome issueDateOrder(const QDate& issued, const QString& accepted, int tab, int issueBox, const QDateTime& now) {
  if (const std::optional<QDate> acceptedDate = vb::cDate(accepted);
      acceptedDate && period::issuedBeforeAccepted(issued, *acceptedDate))
    return {CheckFailure{warningMessage(period::issuedBeforeAcceptedText()), tab, false, BoxRef{BoxRef::SP, issueBox}},
            {}};
  CheckOutcome outcome;
  // Midnight is taken in the time spec of now so that both ends are measured alike. The distance
  // counts in seconds and in both directions: exactly 180 days gives no warning, but noon of the
  // 180th day after issue does.
  const QDateTime issuedAt(issued, QTime(0, 0), now.timeSpec());
  if (std::abs(issuedAt.secsTo(now)) > qint64(180) * 24 * 3600)
    outcome.warnings << warningMessage(QStringLiteral("签发日期与今日间隔超过180天！"));
  return outcome;
}

CheckOutcome Check02(const ApplicationTexts& t) {
  const auto required = [](const QString& name) { return QStringLiteral("[") + name + QStringLiteral("]栏必须填写!"); };
  if (t.kcdm.isEmpty()) return fail(QStringLiteral("[开采主矿种]栏必须填写矿种代码!"), 1, BoxRef{BoxRef::Mineral, 0});
  // For these two names blanks alone count as missing; the four figures below are tested for empty
  // text only.
  for (int i : {appbox::kApplicant, appbox::kMineName})
    if (blank(t.p1[size_t(i)])) return failP1(i, required(p1Name(i)));
  for (int i : {appbox::kUpperDepth, appbox::kLowerDepth, appbox::kArea, appbox::kUseFee})
    if (t.p1[size_t(i)].isEmpty()) return failP1(i, required(p1Name(i)));
  return approvalRequired(t.sp, 4);
}

CheckOutcome approvalRequired(const std::array<QString, 23>& sp, int tab) {
  std::optional<int> missing;
  for (int i : {approvalbox::kIssuer, approvalbox::kAcceptanceDate, approvalbox::kLicenceNo, approvalbox::kValidFrom,
                approvalbox::kValidTo}) {
    if (blank(sp[size_t(i)])) {
      missing = i;
      // The first missing box in list order is the one reported.
      break;
    }
  }
  // Tested last on purpose of precedence: a wholly empty issue date replaces whatever the loop
  // found. With issuer and issue date both empty, the message names the issue year. A single
  // filled part is enough to pass here.
  if (sp[approvalbox::kIssueYear].isEmpty() && sp[approvalbox::kIssueMonth].isEmpty() &&
      sp[approvalbox::kIssueDay].isEmpty())
    missing = approvalbox::kIssueYear;
  if (!missing || *missing == approvalbox::kValidTo)
    return {};  // an empty validity end alone does not stop a completion
  CheckOutcome outcome =
      fail(QStringLiteral("[") + spName(*missing) + QStringLiteral("]栏必须填写!"), tab, BoxRef{BoxRef::SP, *missing});
  outcome.failure->coorcom = false;  // the approval page, whatever its tab
  return outcome;
}

CheckOutcome qianfa_OK(const ApplicationTexts& t) {
  return qianfa_OK(t.sp);
}

// Stricter than approvalRequired: the validity period, the issuer and all three parts of the issue
// date must be there, and the parts must be numeric. A refusal carries tab 0 and no box to focus.
CheckOutcome qianfa_OK(const std::array<QString, 23>& sp) {
  const auto refuse = [](const QString& text) {
    return CheckOutcome{CheckFailure{{text, QStringLiteral("注意"), ui::MsgIcon::Information}, 0, false, {}}, {}};
  };
  if (blank(sp[approvalbox::kValidPeriod])) return refuse(QStringLiteral("未输入采矿许可证的有效期！"));
  if (sp[approvalbox::kIssuer].isEmpty() || sp[approvalbox::kIssueYear].isEmpty() ||
      sp[approvalbox::kIssueMonth].isEmpty() || sp[approvalbox::kIssueDay].isEmpty())
    return refuse(QStringLiteral("未经领导签发，不予配号！"));
  if (!vb::isNumeric(sp[approvalbox::kIssueYear]) || !vb::isNumeric(sp[approvalbox::kIssueMonth]) ||
      !vb::isNumeric(sp[approvalbox::kIssueDay]))
    return refuse(QStringLiteral("签发日期输入有误！"));
  return {};
}

std::optional<ui::Message> validateAcceptDate(const QString& text) {
  // An empty date may be left; Check02 asks for it later.
  if (text.isEmpty() || vb::isDate(text)) return std::nullopt;
  return warningMessage(QStringLiteral("[受理日期]输入错误！"));
}

namespace {

bool monthOrDayBad(const QString& month, const QString& day) {
  // The month must read as 1 to 12, while the day need only be numeric. A day such as 45 gets
  // through and is left to the whole-date test in validateIssueDate.
  return (!month.isEmpty() && (vb::val(month) > 12 || vb::val(month) < 1)) || (!day.isEmpty() && !vb::isNumeric(day));
}

}  // namespace

// Tests the parts one by one and sets no validity dates, which is why it also serves screens with
// locked validity. A bad year and a bad month each add their message.
IssueDateEffect issueDatePartsFault(const QString& year, const QString& month, const QString& day) {
  IssueDateEffect effect;
  const QString y = strings::TrimBlanks(year);
  const QString m = strings::TrimBlanks(month);
  const QString d = strings::TrimBlanks(day);
  const ui::Message illegal{QStringLiteral("非法日期输入！"), QStringLiteral("提示"), ui::MsgIcon::Critical};
  if (!y.isEmpty()) {
    // Rounding comes before the limits, halves going to the even number: 1900.5 becomes 1900 and
    // is refused, 9999.5 becomes 10000 and is refused. The lowest year accepted is 1901.
    const double yearValue = vb::roundHalfEven(vb::val(y));
    if (yearValue > 9999 || yearValue <= 1900) {
      effect.messages << illegal;
      effect.stays = true;
    }
  }
  if (monthOrDayBad(m, d)) {
    effect.messages << illegal;
    effect.stays = true;
  }
  return effect;
}

IssueDateEffect validateIssueDate(const QString& year, const QString& month, const QString& day, const QString& start,
                                  const QString& end, const QString& period) {
  const QString y = strings::TrimBlanks(year);
  const QString m = strings::TrimBlanks(month);
  const QString d = strings::TrimBlanks(day);
  if ((y + m + d).isEmpty()) return {};
  const ui::Message illegal{QStringLiteral("非法日期输入！"), QStringLiteral("提示"), ui::MsgIcon::Critical};
  IssueDateEffect effect = issueDatePartsFault(y, m, d);
  // Returns with only the messages, so the validity boxes keep their texts.
  if (monthOrDayBad(m, d)) return effect;
  // Built from the left, so a day without a month is dropped: 2021, empty, 5 gives "2021".
  QString dateText = y;
  if (!m.isEmpty()) {
    dateText += u'-' + m;
    if (!d.isEmpty()) dateText += u'-' + d;
  }
  if (vb::isDate(dateText)) {
    // The issue date becomes the validity start, and the period added to it gives the end:
    // 2021-3-5 starts at 2021/03/05. Each is returned only if it differs from the box, which
    // spares needless change handling.
    const QString startText = vb::formatText(dateText, u"yyyy/mm/dd");
    if (start != startText) effect.validityStart = startText;
    const QString endText = vb::formatText(period::AddPeriodToDate(startText, period), u"yyyy/mm/dd");
    if (end != endText) effect.validityEnd = endText;
    return effect;
  }
  // An empty string here clears the box, whereas an unset optional would leave it alone.
  effect.validityStart = QString();
  effect.validityEnd = QString();
  // An unfinished date may be left for now. Only a complete one that does not exist, such as 30
  // February, keeps the clerk there and sends focus to the year.
  if (!y.isEmpty() && !m.isEmpty() && !d.isEmpty()) {
    effect.messages << illegal;
    effect.focus = BoxRef{BoxRef::SP, approvalbox::kIssueYear};
    effect.stays = true;
  }
  return effect;
}

QList<ui::Message> validatePeriod(const QString& period, const QString& name) {
  QList<ui::Message> messages;
  if (blank(period)) return messages;
  if (!vb::isNumeric(period))
    messages << ui::Message{u'[' + name + QStringLiteral("]必须填写数字！"), QStringLiteral("提示"),
                            ui::MsgIcon::Critical};
  // What follows the point is read as a whole number, not as a fraction, and may be at most 11:
  // "5.11" passes, "5.12" and "5.50" are refused.
  if (const qsizetype dot = period.indexOf(u'.'); dot >= 0 && vb::val(period.mid(dot + 1)) > 11)
    messages << ui::Message{u'[' + name + QStringLiteral("]填写错误！"), QStringLiteral("提示"), ui::MsgIcon::Critical};
  return messages;
}

// The acceptance date is tested first, so the period is mentioned only once that date is right.
// Callers with locked validity pass needsPeriod as false.
std::optional<KeyGuard> issueDateKeyGuard(const QString& acceptDate, const QString& period, bool needsPeriod) {
  if (!vb::isDate(acceptDate))
    return KeyGuard{warningMessage(QStringLiteral("受理日期未填写或填写不正确！")),
                    BoxRef{BoxRef::SP, approvalbox::kAcceptanceDate}};
  if (needsPeriod && period.isEmpty())
    return KeyGuard{{QStringLiteral("签发前必须首先填写[有效期]！"), QStringLiteral("提示"), ui::MsgIcon::Critical},
                    BoxRef{BoxRef::SP, approvalbox::kValidPeriod}};
  return std::nullopt;
}

// Nothing returned means the period box stays as it is: no start, an unreadable end, no span
// between them, or a period already equal to it.
std::optional<QString> periodForEnd(const QString& start, const QString& end, const QString& period) {
  if (start.isEmpty() || !vb::isDate(end)) return std::nullopt;
  const QString between = ui::shownValue(nullptr, period::PeriodBetween(start, end));
  // The period as the clerk typed it stays while it spans the same months ("5" and "5.0").
  if (between.isEmpty() || (!period.trimmed().isEmpty() && period::samePeriod(between, period))) return std::nullopt;
  return between;
}

std::optional<QString> endForPeriod(const QString& start, const QString& period, const QString& end) {
  if (start.isEmpty()) return std::nullopt;
  const QString computed = vb::formatText(period::AddPeriodToDate(start, period), u"yyyy/mm/dd");
  // Compared as text, so an end typed as 2021/3/5 is returned again as 2021/03/05.
  if (computed == end) return std::nullopt;
  return computed;
}

}  // namespace appchecks

}  // namespace registration
