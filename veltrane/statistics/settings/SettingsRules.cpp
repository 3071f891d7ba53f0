/*
 * Turns the texts and choices collected from a settings dialog into checked settings and supplies
 * the periods and subtitles it shows. confirmSettings first asks refusal for the earliest failing
 * check, and only an accepted entry goes on to the write-back, which works on a copy of the
 * current settings. There writeOrder gives the fields of the dialog kind in sequence, and apply
 * compares, converts and stores them one by one. The store helpers convert without checking, so
 * their ranges depend on refusal having run first. The period and subtitle functions depend on
 * their arguments alone.
 */
#include "veltrane/statistics/settings/SettingsRules.h"

#include "common/core/helpers/StatFormats.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/Decimal.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace stats {

namespace {

// Names a setting in the write orders; apply maps it to its entry value and its stored member.
enum class Field {
  Left,
  Top,
  Bottom,
  FirstPage,
  PageNoOn,
  Style,
  Position,
  Reviewer,
  Preparer,
  ReportUnit,
  Title,
  Subtitle,
  WriteLog,
  OwnLevel,
  FirstYear,
  LastYear,
  PriceMode,
  PeriodType,
  StartDate,
  EndDate
};

struct Step {
  Field field;
  session::SettingsChange change;  // None: stored without touching the result
};

constexpr session::SettingsChange L = session::SettingsChange::Layout;
constexpr session::SettingsChange F = session::SettingsChange::Figures;

// Each dialog's write-back order: the last changed field of the order decides the result.
const std::vector<Step>& writeOrder(SettingsKind kind) {
  // The ten fields common to the three dialogs come first, so a changed field of a dialog's own
  // tail overrides their change kind.
  static const std::vector<Step> kHead{
      {Field::Left, L},  {Field::Top, L},      {Field::Bottom, L},   {Field::FirstPage, L}, {Field::PageNoOn, L},
      {Field::Style, L}, {Field::Position, L}, {Field::Reviewer, L}, {Field::Preparer, L},  {Field::ReportUnit, L}};
  static const auto withTail = [](std::vector<Step> tail) {
    std::vector<Step> steps = kHead;
    steps.insert(steps.end(), tail.begin(), tail.end());
    return steps;
  };
  static const std::vector<Step> kPrice =
      withTail({{Field::FirstYear, F}, {Field::LastYear, F}, {Field::PriceMode, F}});
  // The sequence matters: when OwnLevel and Subtitle both change, Subtitle comes later and the
  // result is Layout; a changed StartDate after them makes it Figures.
  static const std::vector<Step> kIssue = withTail({{Field::Title, L},
                                                    {Field::WriteLog, L},
                                                    {Field::OwnLevel, F},
                                                    {Field::Subtitle, L},
                                                    {Field::StartDate, F},
                                                    {Field::EndDate, F}});
  // A changed period type is stored but reports nothing by itself; the dates that follow it report
  // Figures if they differ.
  static const std::vector<Step> kMineral = withTail({{Field::Title, L},
                                                      {Field::Subtitle, L},
                                                      {Field::PeriodType, session::SettingsChange::None},
                                                      {Field::StartDate, F},
                                                      {Field::EndDate, F},
                                                      {Field::OwnLevel, F}});
  return kind == SettingsKind::Price ? kPrice : kind == SettingsKind::Issue ? kIssue : kMineral;
}

// Returns whether the value differed, which is what lets confirmSettings tell a real change from a
// confirmed old value.
template <typename T>
bool store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

// A whole number typed into a box: changed when the typed number differs, stored rounded half even.
bool storeWhole(qint16& field, const QString& text) {
  const double typed = vb::val(text);
  if (typed == field) return false;
  field = qint16(vb::roundHalfEven(typed));
  return true;
}

// The number is narrowed to float before the comparison; a double 1.6 would never equal the stored
// float 1.6, and an untouched margin would count as changed.
bool storeMargin(float& field, const QString& text) {
  return store(field, float(vb::val(text)));
}

// A text that is no date is stored as a null QDate, so required dates must be checked beforehand.
bool storeDate(QDate& field, const QString& text) {
  return store(field, vb::cDate(strings::TrimBlanks(text)).value_or(QDate()));
}

// Stores one field and returns true if it changed. firstText and secondText serve two purposes:
// years for FirstYear and LastYear, dates for StartDate and EndDate. The write order of the kind
// decides which reading applies.
bool apply(Field field, const SettingsEntry& e, session::Report_Settings& s) {
  switch (field) {
    case Field::Left:
      return storeMargin(s.Left_Margin, e.leftMargin);
    case Field::Top:
      return storeMargin(s.Top_Margin, e.topMargin);
    case Field::Bottom:
      return storeMargin(s.Bottom_Margin, e.bottomMargin);
    case Field::FirstPage:
      return storeWhole(s.First_Page_No, e.firstPage);
    case Field::PageNoOn:
      return store(s.Page_No_On, e.pageNoOn);
    case Field::Style:
      return store(s.Page_No_Style, qint16(e.style));
    case Field::Position:
      return store(s.Page_No_Pos, qint16(e.position));
    case Field::Reviewer:
      return store(s.Reviewer, strings::TrimBlanks(e.reviewer));
    case Field::Preparer:
      return store(s.Preparer, strings::TrimBlanks(e.preparer));
    case Field::ReportUnit:
      return store(s.Report_Unit, strings::TrimBlanks(e.reportUnit));
    case Field::Title:
      return store(s.Title, strings::TrimBlanks(e.title));
    case Field::Subtitle:
      return store(s.Sub_Title, strings::TrimBlanks(e.subtitle));
    case Field::WriteLog:
      return store(s.Write_Log, e.writeLog);
    case Field::OwnLevel:
      return store(s.Own_Level_Only, e.ownLevelOnly);
    case Field::FirstYear:
      return storeWhole(s.First_Year, e.firstText);
    case Field::LastYear:
      return storeWhole(s.Last_Year, e.secondText);
    case Field::PriceMode:
      return store(s.Price_Mode, qint16(e.priceMode == 0 ? 0 : 1));
    case Field::PeriodType:
      return store(s.Period_Type, qint16(e.periodType));
    case Field::StartDate:
      return storeDate(s.Start_Date, e.firstText);
    case Field::EndDate:
      return storeDate(s.End_Date, e.secondText);
  }
  return false;
}

// The number a box holds, whole text; nullopt for any other text.
std::optional<double> boxNumber(const QString& text) {
  const std::optional<money::Decimal> value = money::Decimal::parse(text);
  return value ? std::optional(value->toDouble()) : std::nullopt;
}

// The bound keeps the later narrowing to float within range.
bool isMargin(const QString& text) {
  const std::optional<double> value = boxNumber(text);
  return value && std::fabs(*value) <= double(FLT_MAX);
}

// The limit applies after rounding, so the value fits qint16 when stored: 32767.4 passes as 32767,
// while 32767.5 rounds to 32768 and is refused.
bool isPage(const QString& text) {
  const std::optional<double> value = boxNumber(text);
  return value && std::fabs(vb::roundHalfEven(*value)) <= 32767;
}

// Needs exactly four characters, blanks included, that form a date when "-1-1" is appended.
bool isYear(const QString& text) {
  return text.size() == 4 && vb::cDate(text + QStringLiteral("-1-1")).has_value();
}

// The kind's own checks of the period boxes.
QString periodRefusal(SettingsKind kind, const SettingsEntry& e) {
  if (kind == SettingsKind::Price) {
    if (!isYear(e.firstText) || !isYear(e.secondText)) return QStringLiteral("统计年度输入错误...");
    if (vb::val(e.secondText) < vb::val(e.firstText)) return QStringLiteral("统计年度输入不合理...");
    return {};
  }
  // Period types other than 4 skip the date checks, because their boxes are filled from the chosen
  // period and not typed.
  if (kind == SettingsKind::Mineral && e.periodType != 4) return {};
  if (!strings::Is_Sta_Date(strings::TrimBlanks(e.firstText))) return QStringLiteral("开始日期输入错误...");
  if (!strings::Is_Sta_Date(strings::TrimBlanks(e.secondText))) return QStringLiteral("截止日期输入错误...");
  // Equal dates are refused too. The dereferences have no test of their own and rely on both
  // Is_Sta_Date checks above. Issuance dates are not compared.
  if (kind == SettingsKind::Mineral &&
      *vb::cDate(strings::TrimBlanks(e.secondText)) <= *vb::cDate(strings::TrimBlanks(e.firstText)))
    return QStringLiteral("【开始日期】应小于【截止日期】...");
  return {};
}

// Returns the message of the first failed check, or an empty text, which accepted() reads as
// success. Lengths are measured after trimming, as the texts are stored, so outer blanks do not
// count towards the 20.
QString refusal(SettingsKind kind, const SettingsEntry& e) {
  if (!isMargin(e.topMargin) || !isMargin(e.leftMargin) || !isMargin(e.bottomMargin))
    return QStringLiteral("页边距输入错误...");
  if (!isPage(e.firstPage)) return QStringLiteral("起始页码输入错误...");
  if (strings::TrimBlanks(e.reviewer).size() > 20) return QStringLiteral("审核文字输入超长...");
  if (strings::TrimBlanks(e.preparer).size() > 20) return QStringLiteral("制表文字输入超长...");
  return periodRefusal(kind, e);
}

// Steps to the first of the next month and back one day, which covers leap years and December:
// February 2024 gives 1 March, then 29 February.
QDate lastDayOfMonth(int year, int month) {
  return QDate(year, month, 1).addMonths(1).addDays(-1);
}

QString longDate(const QDate& date) {
  return date.toString(QStringLiteral("yyyy年M月d日"));
}

}  // namespace

// The limits apply to the value after the step, not to the one in the box: a margin of 80 refuses
// up, but a typed 81 may step down to 80. Decimal arithmetic keeps repeated steps of 0.1 free of
// binary rounding remainders.
std::optional<QString> spinStep(const QString& boxText, SpinBox box, bool up) {
  const std::optional<money::Decimal> value = money::Decimal::parse(boxText);
  if (!value) return std::nullopt;
  const bool margin = box == SpinBox::Margin;
  const money::Decimal step = margin ? *money::Decimal::parse(u"0.1") : money::Decimal(1);
  const money::Decimal next = up ? *value + step : *value - step;
  const bool inside = margin ? (next >= money::Decimal(0) && next <= money::Decimal(80))
                             : (next >= money::Decimal(1) && next < money::Decimal(1000));
  if (!inside) return std::nullopt;
  return next.significant(15).toString();
}

// On refusal the returned settings are still the unchanged current ones.
SettingsConfirm confirmSettings(SettingsKind kind, const SettingsEntry& entry,
                                const session::Report_Settings& current) {
  SettingsConfirm outcome{refusal(kind, entry), current, session::SettingsChange::None};
  if (!outcome.accepted()) return outcome;
  // apply stands first in the condition so that a field is stored even when its step carries None.
  // Each later change overwrites the kind, leaving that of the last changed field.
  for (const Step& step : writeOrder(kind))
    if (apply(step.field, entry, outcome.settings) && step.change != session::SettingsChange::None)
      outcome.change = step.change;
  return outcome;
}

// The start stays at 1 January for quarters and months too, so the period is cumulative. The index
// counts from 0: quarter index 1 of 2024 gives month 6 and ends on 30 June.
std::pair<QDate, QDate> periodDates(int periodType, int year, int index) {
  const QDate start(year, 1, 1);
  if (periodType == 2) return {start, lastDayOfMonth(year, (index + 1) * 3)};
  if (periodType == 3) return {start, lastDayOfMonth(year, index + 1)};
  return {start, QDate(year, 12, 31)};
}

std::pair<int, int> lastCompletedPeriod(int periodType, const QDate& today) {
  const int year = today.year();
  const int month = today.month();
  // In May, (5 - 1) / 3 - 1 gives 0, the first quarter; January to March go back to index 3 of the
  // previous year.
  if (periodType == 2) return month <= 3 ? std::pair(year - 1, 3) : std::pair(year, (month - 1) / 3 - 1);
  // The month index also counts from 0, so March gives 1, which is February; January gives 11,
  // December of the previous year.
  if (periodType == 3) return month == 1 ? std::pair(year - 1, 11) : std::pair(year, month - 2);
  return {year - 1, 0};
}

// The date texts matter only for a free period; the other types use the list items as they are
// displayed.
QString autoSubtitle(int periodType, const QString& yearItem, const QString& partItem, const QString& startText,
                     const QString& endText) {
  if (periodType == 1) return yearItem;
  if (periodType == 2 || periodType == 3) return yearItem + partItem;
  const std::optional<QDate> start = vb::cDate(startText);
  const std::optional<QDate> end = vb::cDate(endText);
  return start && end ? longDate(*start) + QStringLiteral("至") + longDate(*end) : QString();
}

// The two years are not compared: 1 January 2020 to 31 December 2022 gives "2020年".
std::optional<QString> yearSubtitle(const QString& startText, const QString& endText) {
  const std::optional<QDate> start = vb::cDate(startText);
  const std::optional<QDate> end = vb::cDate(endText);
  if (!start || !end || start->month() != 1 || start->day() != 1 || end->month() != 12 || end->day() != 31)
    return std::nullopt;
  return QString::number(start->year()) + QStringLiteral("年");
}

}  // namespace stats
