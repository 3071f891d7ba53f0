// The rules of the statistics settings dialogs: spin bounds, the checks and their messages, the
// result of each dialog's write-back order, the main-mineral periods and the subtitles.
#include "veltrane/statistics/settings/SettingsRules.h"

#include <gtest/gtest.h>

using namespace stats;

namespace {

// An entry that shows the settings unchanged.
SettingsEntry entryOf(const session::Report_Settings& s, SettingsKind kind) {
  // Turns stored settings into the texts a dialog would show, so confirming them untouched must
  // count as no change. QString::number writes 2.0f as "2", without trailing zeros.
  SettingsEntry e;
  e.topMargin = QString::number(s.Top_Margin);
  e.leftMargin = QString::number(s.Left_Margin);
  e.bottomMargin = QString::number(s.Bottom_Margin);
  e.firstPage = QString::number(s.First_Page_No);
  e.pageNoOn = s.Page_No_On;
  e.style = s.Page_No_Style;
  e.position = s.Page_No_Pos;
  e.reviewer = s.Reviewer;
  e.preparer = s.Preparer;
  e.reportUnit = s.Report_Unit;
  e.title = s.Title;
  e.subtitle = s.Sub_Title;
  e.priceMode = s.Price_Mode;
  e.periodType = s.Period_Type;
  e.ownLevelOnly = s.Own_Level_Only;
  e.writeLog = s.Write_Log;
  // The two period texts hold years for the price report and ISO dates for the other two kinds. A
  // case that edits firstText or secondText must therefore use the form that belongs to its kind.
  if (kind == SettingsKind::Price) {
    e.firstText = QString::number(s.First_Year);
    e.secondText = QString::number(s.Last_Year);
  } else {
    e.firstText = s.Start_Date.toString("yyyy-MM-dd");
    e.secondText = s.End_Date.toString("yyyy-MM-dd");
  }
  return e;
}

// A fixed day keeps the defaults independent of the clock. Seen from May 2006 the last full year
// is 2005, which is why the cases below count 2005 as the unchanged value.
const QDate kSettingsRulesToday(2006, 5, 10);

// Supplies the valid starting point for each kind. The unit is passed with its leading code, and
// the defaults test expects only the name behind the blank to remain as the report unit.
session::Report_Settings defaultsOf(SettingsKind kind) {
  switch (kind) {
    case SettingsKind::Price:
      return session::Report_Settings::priceDefaults("410000 河南省国土资源厅", kSettingsRulesToday);
    case SettingsKind::Issue:
      return session::Report_Settings::issueDefaults("410000 河南省国土资源厅", kSettingsRulesToday);
    case SettingsKind::Mineral:
      return session::Report_Settings::mineralDefaults("410000 河南省国土资源厅", kSettingsRulesToday);
  }
  // Reached only by a value outside the three enumerators; the switch has no default label, so a
  // compiler can warn when a new kind is not handled.
  return {};
}

}  // namespace

// Each row gives a text, a box and a direction. Margins move by 0.1 between 0 and 80 and page
// numbers by 1 between 1 and 999; a step that would leave the range is refused, not clamped.
// Results drop a zero decimal, so "1.9" goes up to "2", while "2.0" is read as 2 and becomes
// "2.1". Text that is empty or not a number gives no step.
TEST(SettingsRules, SpinStepsStayWithinTheirBounds) {
  const struct {
    const char* text;
    SpinBox box;
    bool up;
    const char* result;  // nullptr: refused
  } cases[] = {
      {"79.9", SpinBox::Margin, true, "80"},      {"80", SpinBox::Margin, true, nullptr},
      {"0.1", SpinBox::Margin, false, "0"},       {"0", SpinBox::Margin, false, nullptr},
      {"1.5", SpinBox::Margin, true, "1.6"},      {"1.9", SpinBox::Margin, true, "2"},
      {"2.0", SpinBox::Margin, true, "2.1"},      {"2.1", SpinBox::Margin, false, "2"},
      {"100", SpinBox::Margin, false, nullptr},  // typed beyond: the arrows only step inside
      {"", SpinBox::Margin, true, nullptr},       {"abc", SpinBox::Margin, true, nullptr},
      {"999", SpinBox::StartPage, true, nullptr}, {"998", SpinBox::StartPage, true, "999"},
      {"1", SpinBox::StartPage, false, nullptr},  {"2", SpinBox::StartPage, false, "1"},
  };
  for (const auto& c : cases) {
    const std::optional<QString> next = spinStep(QString::fromUtf8(c.text), c.box, c.up);
    // The row's nullptr decides which expectation applies. In the first branch value_or puts a
    // readable word into the failure report, where dereferencing an empty optional would be
    // undefined behaviour.
    if (c.result)
      EXPECT_EQ(next.value_or("<refused>"), QString::fromUtf8(c.result)) << c.text;
    else
      EXPECT_FALSE(next.has_value()) << c.text;
  }
}

// Each case starts from valid defaults and breaks one thing, so the message shows which check
// fired. 40000 and 1e40 are well-formed numbers and are still refused, so parsing alone does not
// admit a page or a margin. The reviewer case holds 21 characters between two blanks: trimming
// leaves 21, one more than the 20 accepted further down. Years must be plain four-digit numbers,
// as "05" and a year with its unit sign both fail.
TEST(SettingsRules, ConfirmRefusesInTheOrderOfTheChecks) {
  const struct {
    SettingsKind kind;
    void (*edit)(SettingsEntry&);
    const char* message;
  } cases[] = {
      {SettingsKind::Price, [](SettingsEntry& e) { e.leftMargin = ""; }, "页边距输入错误..."},
      {SettingsKind::Price, [](SettingsEntry& e) { e.firstPage = "x"; }, "起始页码输入错误..."},
      {SettingsKind::Issue, [](SettingsEntry& e) { e.firstPage = "40000"; }, "起始页码输入错误..."},
      {SettingsKind::Issue, [](SettingsEntry& e) { e.topMargin = "1e40"; }, "页边距输入错误..."},
      {SettingsKind::Price, [](SettingsEntry& e) { e.reviewer = " " + QString(21, u'审') + " "; },
       "审核文字输入超长..."},
      {SettingsKind::Mineral, [](SettingsEntry& e) { e.preparer = QString(21, u'a'); }, "制表文字输入超长..."},
      {SettingsKind::Price, [](SettingsEntry& e) { e.firstText = "05"; }, "统计年度输入错误..."},
      {SettingsKind::Price, [](SettingsEntry& e) { e.secondText = "2005年"; }, "统计年度输入错误..."},
      {SettingsKind::Price,
       [](SettingsEntry& e) {
         // Both years are valid by themselves, so this passes the format checks and fails only on
         // their order. It gets a message of its own, different from the one for a malformed year.
         e.firstText = "2006";
         e.secondText = "2005";
       },
       "统计年度输入不合理..."},
      {SettingsKind::Issue, [](SettingsEntry& e) { e.firstText = "1899-12-31"; }, "开始日期输入错误..."},
      {SettingsKind::Issue, [](SettingsEntry& e) { e.secondText = "3000-01-02"; }, "截止日期输入错误..."},
      {SettingsKind::Mineral,
       [](SettingsEntry& e) {
         // Period type 4 is the one whose subtitle is made from the two date texts, so the dates
         // are what the user typed and a broken one has to be refused.
         e.periodType = 4;
         e.firstText = "abc";
       },
       "开始日期输入错误..."},
      {SettingsKind::Mineral,
       [](SettingsEntry& e) {
         e.periodType = 4;
         // Equal dates are refused as well: the start must lie strictly before the end.
         e.firstText = "2005-06-30";
         e.secondText = "2005-06-30";
       },
       "【开始日期】应小于【截止日期】..."},
  };
  for (const auto& c : cases) {
    const session::Report_Settings current = defaultsOf(c.kind);
    SettingsEntry e = entryOf(current, c.kind);
    c.edit(e);
    // The current settings go in beside the entry because the outcome reports a change relative to
    // them.
    const SettingsConfirm outcome = confirmSettings(c.kind, e, current);
    EXPECT_EQ(outcome.refusal, QString::fromUtf8(c.message)) << c.message;
    // A refusal must not report a change, even though the entry differs from the current settings.
    EXPECT_EQ(outcome.change, session::SettingsChange::None);
  }
}

// The result is not the strongest of the changes but the one set by the last changed field in the
// write-back order. For the issue report the subtitle comes after the own-level switch, so
// changing both yields Layout although the switch alone yields Figures. The end date comes after
// the title, so that pair yields Figures. Reordering the write-back would change these results
// without any compile error.
TEST(SettingsRules, TheLastChangedFieldOfTheOrderDecidesTheResult) {
  using C = session::SettingsChange;
  const struct {
    SettingsKind kind;
    void (*edit)(SettingsEntry&);
    C change;
  } cases[] = {
      {SettingsKind::Price, [](SettingsEntry&) {}, C::None},
      {SettingsKind::Price, [](SettingsEntry& e) { e.reviewer = "张三"; }, C::Layout},
      {SettingsKind::Price,
       [](SettingsEntry& e) {
         // The last year is already 2005, so writing it again is no change and the margin's Layout
         // stands.
         e.topMargin = "3";
         e.secondText = "2005";
       },
       C::Layout},
      {SettingsKind::Price,
       [](SettingsEntry& e) {
         // The first year moves from 2005 to 2004 and is compared after the margin, so Figures
         // replaces the margin's Layout.
         e.topMargin = "3";
         e.firstText = "2004";
       },
       C::Figures},
      {SettingsKind::Price, [](SettingsEntry& e) { e.priceMode = 1; }, C::Figures},
      {SettingsKind::Issue, [](SettingsEntry& e) { e.writeLog = false; }, C::Layout},
      {SettingsKind::Issue, [](SettingsEntry& e) { e.ownLevelOnly = true; }, C::Figures},
      {SettingsKind::Issue,
       [](SettingsEntry& e) {
         e.ownLevelOnly = true;
         e.subtitle = "x";
       },
       C::Layout},
      {SettingsKind::Issue,
       [](SettingsEntry& e) {
         // The date is given without leading zeros and is still accepted as 30 June 2005.
         e.title = "x";
         e.secondText = "2005-6-30";
       },
       C::Figures},
      {SettingsKind::Issue, [](SettingsEntry& e) { e.firstPage = "1.4"; }, C::Layout},  // typed differs, stored 1
      {SettingsKind::Mineral, [](SettingsEntry& e) { e.title = "x"; }, C::Layout},
      {SettingsKind::Mineral,
       [](SettingsEntry& e) {
         // The mineral report starts with the own-level switch on, so turning it off is the change
         // here; the issue cases above turn it on for the same reason.
         e.title = "x";
         e.ownLevelOnly = false;
       },
       C::Figures},
      {SettingsKind::Mineral, [](SettingsEntry& e) { e.periodType = 4; }, C::None},  // same dates, new type
      {SettingsKind::Mineral, [](SettingsEntry& e) { e.secondText = "2005-9-30"; }, C::Figures},
  };
  for (const auto& c : cases) {
    const session::Report_Settings current = defaultsOf(c.kind);
    SettingsEntry e = entryOf(current, c.kind);
    c.edit(e);
    const SettingsConfirm outcome = confirmSettings(c.kind, e, current);
    // Stops at the first refused entry, since the change of a refused outcome says nothing about
    // the write-back order. The refusal text is printed to show which check objected.
    ASSERT_TRUE(outcome.accepted()) << outcome.refusal.toStdString();
    EXPECT_EQ(outcome.change, c.change) << int(c.kind);
  }
}

// Halves round to the even neighbour: page 3.5 is stored as 4 but 2.5 as 2. Replacing this with
// ordinary half-up rounding would turn the second into 3 and fail at the end of the test.
TEST(SettingsRules, ConfirmStoresTrimmedTextsAndRoundedNumbers) {
  const session::Report_Settings current = defaultsOf(SettingsKind::Issue);
  SettingsEntry e = entryOf(current, SettingsKind::Issue);
  // The raw text has 23 characters, the trimmed one exactly 20, so the length limit applies after
  // trimming.
  e.reviewer = "  " + QString(20, u'审') + " ";
  // The limit of 80 binds the arrows only; a typed margin of 100 is accepted and stored.
  e.topMargin = "100";
  e.firstPage = "3.5";
  e.firstText = "2005-2-1";
  const SettingsConfirm outcome = confirmSettings(SettingsKind::Issue, e, current);
  ASSERT_TRUE(outcome.accepted());
  EXPECT_EQ(outcome.settings.Reviewer, QString(20, u'审'));
  EXPECT_EQ(outcome.settings.Top_Margin, 100.0f);
  EXPECT_EQ(outcome.settings.First_Page_No, 4);
  EXPECT_EQ(outcome.settings.Start_Date, QDate(2005, 2, 1));
  e.firstPage = "2.5";
  EXPECT_EQ(confirmSettings(SettingsKind::Issue, e, current).settings.First_Page_No, 2);
}

// Types 1, 2 and 3 are year, quarter and month, with an index counted from 0: quarter index 2 ends
// on 30 September and month index 1 is February, which ends on the 29th in 2004 and the 28th in
// 2005.
TEST(SettingsRules, PeriodsEndWithTheirQuarterOrMonth) {
  const struct {
    int type, year, index;
    QDate end;
  } cases[] = {{1, 2005, 0, {2005, 12, 31}}, {2, 2005, 2, {2005, 9, 30}}, {2, 2005, 3, {2005, 12, 31}},
               {3, 2004, 1, {2004, 2, 29}},  {3, 2005, 1, {2005, 2, 28}}, {3, 2005, 3, {2005, 4, 30}},
               {3, 2005, 11, {2005, 12, 31}}};
  for (const auto& c : cases) {
    const auto [start, end] = periodDates(c.type, c.year, c.index);
    // The start stays 1 January for quarters and months too, so a period runs from the beginning
    // of the year up to the end of the chosen part.
    EXPECT_EQ(start, QDate(c.year, 1, 1));
    EXPECT_EQ(end, c.end) << c.type << " " << c.index;
  }
  // A period counts as completed only once it is over. In January 2006 the last full month is
  // December 2005, so the year steps back and the index becomes 11. On 1 December 2006 the fourth
  // quarter is still running, which leaves index 2, the third quarter.
  const struct {
    int type;
    QDate today;
    int year, index;
  } last[] = {{3, {2006, 1, 15}, 2005, 11}, {3, {2006, 3, 1}, 2006, 1},  {2, {2006, 2, 1}, 2005, 3},
              {2, {2006, 5, 1}, 2006, 0},   {2, {2006, 12, 1}, 2006, 2}, {1, {2006, 7, 1}, 2005, 0}};
  for (const auto& c : last) EXPECT_EQ(lastCompletedPeriod(c.type, c.today), std::pair(c.year, c.index)) << c.type;
}

// Types 1 to 3 join the given texts as they stand, while type 4 parses the dates and writes them
// without leading zeros. A date that cannot be read gives an empty subtitle instead of half a
// range.
TEST(SettingsRules, SubtitlesFollowThePeriod) {
  EXPECT_EQ(autoSubtitle(1, "2005年", "", "", ""), "2005年");
  EXPECT_EQ(autoSubtitle(2, "2005年", "第2季度", "", ""), "2005年第2季度");
  EXPECT_EQ(autoSubtitle(3, "2005年", "6月", "", ""), "2005年6月");
  EXPECT_EQ(autoSubtitle(4, "", "", "2005-01-01", "2005-06-30"), "2005年1月1日至2005年6月30日");
  EXPECT_EQ(autoSubtitle(4, "", "", "2005-01-01", "x"), "");
  EXPECT_EQ(yearSubtitle("2004-01-01", "2005-12-31").value_or(""), "2004年");
  // A year subtitle needs a start on 1 January, so one day later gives none; an unreadable end
  // date does the same.
  EXPECT_FALSE(yearSubtitle("2005-01-02", "2005-12-31"));
  EXPECT_FALSE(yearSubtitle("2005-01-01", ""));
}

// Pins the values the other tests silently build on. If a default changed, an edit that now counts
// as a change could become none, and the reverse.
TEST(SettingsRules, DefaultsFollowTheReport) {
  const session::Report_Settings price = defaultsOf(SettingsKind::Price);
  EXPECT_TRUE(price.Initialised);
  EXPECT_EQ(price.Top_Margin, 2.0f);
  EXPECT_EQ(price.First_Year, 2005);
  EXPECT_EQ(price.Report_Unit, "河南省国土资源厅");
  const session::Report_Settings issue = defaultsOf(SettingsKind::Issue);
  EXPECT_EQ(issue.Sub_Title, "2005年");
  EXPECT_TRUE(issue.Write_Log);
  EXPECT_FALSE(issue.Own_Level_Only);
  const session::Report_Settings mineral = defaultsOf(SettingsKind::Mineral);
  EXPECT_EQ(mineral.Left_Margin, 2.0f);
  EXPECT_TRUE(mineral.Own_Level_Only);
  EXPECT_EQ(mineral.End_Date, QDate(2005, 12, 31));
}
