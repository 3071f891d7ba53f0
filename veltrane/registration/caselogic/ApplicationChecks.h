#pragma once
// The checks of an application on the new-registration screen, without its window: the value, range,
// depth and date checks before a save (Check01), the required fields before a completion (Check02),
// the sign-off needed for a licence number (qianfa_OK), the duplicate mine name (KSMC_Exist), and the
// rules of the review page's acceptance date, issue date and validity boxes. Each check answers with
// the message to show and the box to put the focus in; the screen shows and focuses.

#include "common/core/db/Connection.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/registration/caselogic/ApplicationTexts.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace registration {

/// A box of the application: p1DATA(i), SPdata(i) or the mineral box.
struct BoxRef {
  enum Kind { P1, SP, Mineral } kind = P1;
  int index = 0;
  bool operator==(const BoxRef&) const = default;
};

/// A failed check: its message, the tab to select (1 to 4, 0 none), whether the coordinate grid
/// comes back into view (COORCOM), and the box to focus.
struct CheckFailure {
  ui::Message message;
  int tab = 0;
  bool coorcom = false;
  std::optional<BoxRef> focus;
};

struct CheckOutcome {
  std::optional<CheckFailure> failure;  // empty: passed
  QList<ui::Message> warnings;          // shown although the check passed (the 180-day warning)
  bool ok() const { return !failure; }
};

namespace appchecks {

/// True when a row of the case table other than serial has this name (trimmed) in column; the name is
/// bound, never pasted into the statement. The failure when that cannot be read.
db::ReadResult<bool> nameTaken(db::Connection& connection, const QString& table, const QString& column,
                               const QString& name, qint32 serial);

/// True when another row of 采矿申请登记 (a 申请序号 other than serial) has this 矿山名称 (trimmed);
/// every row counts, pending or registered. The failure when that cannot be read.
db::ReadResult<bool> KSMC_Exist(db::Connection& connection, const QString& name, qint32 serial);

/// The message of a duplicate mine name: "矿山《" + name as typed + "》在库内已存在！请修改[矿山名称]后再保存。".
ui::Message duplicateNameMessage(const QString& name);

/// Check01. nameTaken answers the duplicate test for the typed mine name; now is the present moment
/// (for the 180-day warning).
CheckOutcome Check01(const ApplicationTexts& texts, const std::function<bool(const QString&)>& nameTaken,
                     const QDateTime& now = QDateTime::currentDateTime());

/// How an approval page reads its issue date from the year, month and day boxes (SPdata 8 to 10).
enum class IssueDateForm {
  YearMonthDay,       // year/month/day as typed: an empty day box makes it no date
  MonthWhenDayEmpty,  // year/month alone when the day box is empty: the first day of that month
};

/// The date rules of an approval page (the last of the acceptance date, issue date and validity boxes
/// that is no date; an issue date before the acceptance date; the 180-day warning), on the given tab.
/// badDate follows the box's name in brackets when a date is refused (the extension screen words it
/// "格式不正确或数值超界!").
CheckOutcome approvalDateChecks(const std::array<QString, 23>& sp, int tab,
                                const QDateTime& now = QDateTime::currentDateTime(),
                                const QString& badDate = QStringLiteral("格式不正确或数值越界!"),
                                IssueDateForm form = IssueDateForm::YearMonthDay);

/// The order of a valid issue date: before the acceptance date (when that is a date) it fails with
/// "签发日期小于受理日期！" on the tab, focused on the SPdata box issueBox; more than 180 days from now it
/// passes with the warning "签发日期与今日间隔超过180天！".
CheckOutcome issueDateOrder(const QDate& issued, const QString& accepted, int tab, int issueBox,
                            const QDateTime& now = QDateTime::currentDateTime());

/// Check02: the fields a completion needs.
CheckOutcome Check02(const ApplicationTexts& texts);

/// The approval page's part of Check02 on any case screen: the first empty box of 签发, 受理日期,
/// 许可证号, 许可证有效期 (start), unless the whole issue date is empty, which is reported instead; an
/// empty validity end alone passes. tab: the approval page's tab.
CheckOutcome approvalRequired(const std::array<QString, 23>& sp, int tab);

/// qianfa_OK: the sign-off a licence number needs (validity, signer, numeric issue date); the
/// failure's message is titled "注意". The same on every case screen's approval page.
CheckOutcome qianfa_OK(const ApplicationTexts& texts);
CheckOutcome qianfa_OK(const std::array<QString, 23>& sp);

// --- Input rules of the review page ---

/// Leaving SPdata(6): a text that is not empty and no date gives "[受理日期]输入错误！"; the focus stays.
std::optional<ui::Message> validateAcceptDate(const QString& text);

/// Leaving an issue-date box (SPdata(8), (9), (10)).
struct IssueDateEffect {
  QList<ui::Message> messages;
  bool stays = false;                    // the focus does not leave the box
  std::optional<BoxRef> focus;           // the focus goes there instead
  std::optional<QString> validityStart;  // the new text of SPdata(17)
  std::optional<QString> validityEnd;    // the new text of SPdata(18)
};
IssueDateEffect validateIssueDate(const QString& year, const QString& month, const QString& day, const QString& start,
                                  const QString& end, const QString& period);
/// The part of it that tests the boxes alone: a year above 9999 or not above 1900 ("非法日期输入！",
/// the focus stays, the other boxes are still tested), a month outside 1 to 12 or a day that is no
/// number (the same message). The day is not range-checked here.
IssueDateEffect issueDatePartsFault(const QString& year, const QString& month, const QString& day);

/// Leaving SPdata(22): "[有效期]必须填写数字！" for a non-number, "[有效期]填写错误！" for months above
/// 11; either keeps the focus. name is the box's name in the brackets.
QList<ui::Message> validatePeriod(const QString& period, const QString& name = QStringLiteral("有效期"));

/// A key in an issue-date box: refused (the box emptied, the focus to the named box) while the
/// acceptance date is no date or the validity period is empty.
struct KeyGuard {
  ui::Message message;
  BoxRef focus;
};
/// needsPeriod false: only the acceptance date is required (a cancellation).
std::optional<KeyGuard> issueDateKeyGuard(const QString& acceptDate, const QString& period, bool needsPeriod = true);

/// The validity period that follows a changed validity end (nullopt: none, or unchanged).
std::optional<QString> periodForEnd(const QString& start, const QString& end, const QString& period);
/// The validity end that follows a changed period, as "yyyy/mm/dd" (nullopt: none, or unchanged).
std::optional<QString> endForPeriod(const QString& start, const QString& period, const QString& end);

}  // namespace appchecks

}  // namespace registration
