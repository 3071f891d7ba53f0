/*
 * Tests the typed texts of a delineation application and answers with at most one failure, made up
 * of the message, the tab and the box to focus. Check01 touches no database: its caller has to
 * settle the name question first, for which KQMC_Exist is the test, and pass the answer in.
 * Check02 looks for missing entries, which the number tests of Check01 let through, so the two
 * complement each other. The box names in most messages come from the field table, so a changed
 * tip there changes the message too.
 */
#include "veltrane/registration/prearea/PreAreaChecks.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/Period.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"
#include "veltrane/registration/caselogic/RecordRules.h"
#include "veltrane/registration/prearea/PreAreaFields.h"

namespace registration {

namespace preareachecks {

namespace {

ui::Message warning(const QString& text) {
  return {text, QStringLiteral("警告"), ui::MsgIcon::Critical};
}

// The third member is derived from the tab, so it is true for the range page alone; a caller
// passes just the tab and the box.
CheckOutcome failAt(const QString& text, int tab, BoxRef focus) {
  return {CheckFailure{warning(text), tab, tab == kPreAreaRange, focus}, {}};
}

QString tipOf(const QString& array, int index) {
  return preAreaFields().toolTip(array, index);
}

// An empty box is no fault here; whether it may stay empty is decided in Check02.
bool numberFault(const QString& text) {
  return !text.isEmpty() && !vb::isNumeric(text);
}

// Goes through the p1DATA boxes by rising index, so the lowest faulty box is the one reported. The
// indexes are written as numbers and must follow preareabox when boxes are renumbered.
CheckOutcome boxChecks(const PreAreaTexts& t) {
  for (int i = 0; i < int(t.p1.size()); ++i) {
    const QString& text = t.p1[size_t(i)];
    const QString bracketed = u'[' + tipOf(kPreAreaP1, i) + u']';
    if ((i == 5 || i == 7) && numberFault(text))
      return failAt(bracketed + QStringLiteral("'栏必须填写数字!"), kPreAreaFirst, {BoxRef::P1, i});
    if ((i == 8 || i == 9) && !period::IsValidDate(text))
      return failAt(bracketed + QStringLiteral("格式不正确或数值越界!"), kPreAreaFirst, {BoxRef::P1, i});
    // Boxes 11 to 13 belong to p1DATA but lie on the range page, hence the other tab.
    if (i >= 11 && i <= 13 && numberFault(text))
      return failAt(bracketed + QStringLiteral("'栏必须填写数字!"), kPreAreaRange, {BoxRef::P1, i});
  }
  return {};
}

}  // namespace

db::ReadResult<bool> KQMC_Exist(db::Connection& connection, const QString& name, qint32 serial) {
  return appchecks::nameTaken(connection, schema::kDelineationTable, QStringLiteral("矿区名称"), name, serial);
}

ui::Message duplicateNameMessage(const QString& name) {
  return {QStringLiteral("矿区《") + name + QStringLiteral("》在库内已存在！请修改[矿区名称]后再保存。"),
          QStringLiteral("错误提示"), ui::MsgIcon::Information};
}

// The order matters: the depth comparison runs after boxChecks, when both depths are known to be
// empty or numeric.
CheckOutcome Check01(const PreAreaTexts& t, bool nameTaken) {
  if (nameTaken) return {CheckFailure{duplicateNameMessage(t.p1[preareabox::kZoneName]), 0, false, {}}, {}};
  if (CheckOutcome boxes = boxChecks(t); !boxes.ok()) return boxes;
  // An empty depth counts as 0 and equal depths pass. Upper 300 with lower 120 passes; upper 120
  // with lower 300 fails, as does an empty upper box with lower 120.
  if (vb::val(t.p1[preareabox::kLowerDepth]) > vb::val(t.p1[preareabox::kUpperDepth]))
    return failAt(QStringLiteral("矿区起始深度应大于终止深度！"), kPreAreaRange, {BoxRef::P1, preareabox::kUpperDepth});
  std::optional<int> bad;
  if (!period::IsValidDate(t.sp[preareabox::kAcceptanceDate])) bad = preareabox::kAcceptanceDate;
  // The three issue boxes may all be empty, but one filled box is enough to have the joined date
  // tested: a year of 2020 alone is tested as "2020//". A fault here replaces one found in the
  // acceptance date, so one message results.
  if (!(t.sp[preareabox::kIssueYear] + t.sp[preareabox::kIssueMonth] + t.sp[preareabox::kIssueDay]).isEmpty() &&
      !period::IsValidDate(t.sp[preareabox::kIssueYear] + u'/' + t.sp[preareabox::kIssueMonth] + u'/' +
                           t.sp[preareabox::kIssueDay]))
    bad = preareabox::kIssueYear;
  if (!bad) return {};
  return failAt(u'\'' + tipOf(kPreAreaSp, *bad) + QStringLiteral("格式不正确或数值越界!"), kPreAreaApproval,
                {BoxRef::SP, *bad});
}

CheckOutcome Check02(const PreAreaTexts& t) {
  const auto empty = [](const QString& tip) { return u'\'' + tip + QStringLiteral("'栏未填写!"); };
  for (const int i : {preareabox::kApplicant, preareabox::kZoneName, preareabox::kPeriod, preareabox::kValidFrom,
                      preareabox::kValidTo})
    if (t.p1[size_t(i)].isEmpty()) return failAt(empty(tipOf(kPreAreaP1, i)), kPreAreaFirst, {BoxRef::P1, i});
  for (const int i : {preareabox::kIssuer, preareabox::kAcceptanceDate, preareabox::kIssueYear, preareabox::kIssueMonth,
                      preareabox::kIssueDay})
    if (t.sp[size_t(i)].isEmpty()) return failAt(empty(tipOf(kPreAreaSp, i)), kPreAreaApproval, {BoxRef::SP, i});
  const QString hint = QStringLiteral("\r请按 YYYY/MM/DD 格式输入日期。");
  if (!vb::isDate(t.sp[preareabox::kAcceptanceDate]))
    return failAt(u'\'' + tipOf(kPreAreaSp, preareabox::kAcceptanceDate) + QStringLiteral("'栏填写格式有错!") + hint,
                  kPreAreaApproval, {BoxRef::SP, preareabox::kAcceptanceDate});
  // All three parts are known to be filled by now, so they are joined without a test for empty
  // ones: 2020, 5 and 8 give "2020/5/8".
  if (!vb::isDate(t.sp[preareabox::kIssueYear] + u'/' + t.sp[preareabox::kIssueMonth] + u'/' +
                  t.sp[preareabox::kIssueDay]))
    return failAt(QStringLiteral("'签发日期'栏格式有错!") + hint, kPreAreaApproval,
                  {BoxRef::SP, preareabox::kIssueYear});
  return {};
}

QList<ui::Message> validatePeriod(const QString& period) {
  return appchecks::validatePeriod(period, QStringLiteral("保留期限"));
}

}  // namespace preareachecks

}  // namespace registration
