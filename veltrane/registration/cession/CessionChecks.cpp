/*
 * Tests the texts of a transfer application and stops at a failure, which carries the message, the
 * tab and the box to focus; an empty outcome lets the caller go on. The functions hold no state
 * and take the clock as an argument. Check04 ends in Check01, so the date rules stand in one
 * place.
 */
#include "veltrane/registration/cession/CessionChecks.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"
#include "veltrane/registration/cession/CessionFields.h"

namespace registration {

namespace cessionchecks {

namespace {

const QString kBadValue = QStringLiteral("格式不正确或数值越界!");

CheckOutcome fail(const QString& text, int tab, BoxRef box, const QString& title = QStringLiteral("警告"),
                  ui::MsgIcon icon = ui::MsgIcon::Critical) {
  return {CheckFailure{{text, title, icon}, tab, false, box}, {}};
}

CheckOutcome failOnApproval(const QString& text, int box) {
  return fail(text, kCessionApproval, BoxRef{BoxRef::SP, box});
}

// One filled part is enough, so a year without month and day goes on to the date test instead of
// passing as blank.
bool signingGiven(const CessionTexts& t) {
  return !(strings::TrimBlanks(t.sp[cessionbox::kIssueYear]) + strings::TrimBlanks(t.sp[cessionbox::kIssueMonth]) +
           strings::TrimBlanks(t.sp[cessionbox::kIssueDay]))
              .isEmpty();
}

QString signingDate(const CessionTexts& t) {
  return t.sp[cessionbox::kIssueYear] + u'/' + t.sp[cessionbox::kIssueMonth] + u'/' + t.sp[cessionbox::kIssueDay];
}

}  // namespace

CheckOutcome Check01(const CessionTexts& t, const QDateTime& now) {
  std::optional<int> blamed;
  if (!vb::isValidDateFrom1900(t.sp[cessionbox::kAcceptanceDate])) blamed = cessionbox::kAcceptanceDate;
  // Tested second so that it replaces a blame on the acceptance date: when both dates are bad, the
  // message names 签发日期 and the year box is focused.
  if (signingGiven(t) && !vb::isValidDateFrom1900(signingDate(t))) blamed = cessionbox::kIssueYear;
  if (blamed) {
    const QString name =
        *blamed == cessionbox::kAcceptanceDate ? QStringLiteral("受理时间") : QStringLiteral("签发日期");
    return failOnApproval(QStringLiteral("[") + name + u']' + kBadValue, *blamed);
  }
  if (!signingGiven(t)) return {};
  // The dereference relies on the tests above: only a signing date that is given and valid gets
  // here.
  return appchecks::issueDateOrder(*vb::cDate(signingDate(t)), t.sp[cessionbox::kAcceptanceDate], kCessionApproval,
                                   cessionbox::kIssueYear, now);
}

CheckOutcome Check02(const CessionTexts& t) {
  // The same twelve boxes as isCessionFeeBox; a change to one list belongs in the other too.
  for (const int i : {22, 23, 24, 25, 26, 27, 28, 29, 30, 55, 56, 57}) {
    const QString& text = t.p1[size_t(i)];
    if (strings::TrimBlanks(text).isEmpty() || vb::isNumeric(text)) continue;
    // Names no box and gives tab 0, while the tabs count from 1; the tool tip tells the clerk
    // which fee is meant. With "abc" in p1DATA(22) the text reads 应缴纳的采矿权使用费格式不正确或数值越界!
    return {
        CheckFailure{{cessionFields().toolTip(kCessionP1, i) + kBadValue, QStringLiteral("错误"), ui::MsgIcon::Warning},
                     0,
                     false,
                     {}},
        {}};
  }
  return {};
}

CheckOutcome Check03(const CessionTexts& t, const QString& combo) {
  const auto missing = [](const QString& name) { return name + QStringLiteral("未填写!"); };
  if (strings::TrimBlanks(t.p1[cessionbox::kTransferee]).isEmpty())
    return fail(missing(QStringLiteral("受让人")), kCessionSecond, BoxRef{BoxRef::P1, cessionbox::kTransferee},
                QStringLiteral("错误"), ui::MsgIcon::Warning);
  if (strings::TrimBlanks(combo).isEmpty())
    return fail(missing(QStringLiteral("受让人经济类型")), kCessionSecond, BoxRef{BoxRef::Mineral, 0},
                QStringLiteral("错误"), ui::MsgIcon::Warning);
  return {};
}

CheckOutcome Check04(const CessionTexts& t, const QDateTime& now) {
  if (strings::TrimBlanks(t.sp[cessionbox::kIssuer]).isEmpty())
    return failOnApproval(QStringLiteral("签发必须填写！"), cessionbox::kIssuer);
  if (!signingGiven(t)) return failOnApproval(QStringLiteral("签发时间必须填写！"), cessionbox::kIssueYear);
  return Check01(t, now);
}

}  // namespace cessionchecks

}  // namespace registration
