#pragma once
// The geometry of the history timeline, in twips: the axis's time range, the x of a date and the
// date of an x, the height of a record within its generation's band, the drawing's size and the
// year ticks. Values stored in integers are rounded to the nearest whole number, halves to even.

#include "veridane/history/ProjectHistory.h"

#include <QDate>
#include <QList>
#include <QRect>
#include <optional>

namespace veridane::timeline {

inline constexpr int kAxisStartX = 450;  // x of the axis start date
inline constexpr int kBandTop = 300;     // the band of a row's records starts here

struct TimeRange {
  int StartYear = 2003, StartMonth = 1, StartDay = 1;
  int EndYear = 2003, EndMonth = 1, EndDay = 1;
  int SpanDays = 0;  // Days_From_Start of the end

  QDate start() const { return QDate(StartYear, StartMonth, StartDay); }
};

/// The date a record is drawn at: 签发时间 for a cancellation (Kind 7), else 有效期起; nothing when
/// the text is no date.
std::optional<QDate> recordDate(const HistoryEntry& entry);
/// A stored date text ("yyyy/mm/dd", "yyyy-m-d" ...) as a date; nothing when it is none.
std::optional<QDate> parseDate(const QString& text);

/// Days from the axis start to the date; -1 before the start's month.
int Days_From_Start(const TimeRange& range, const QDate& date);
/// The x of a date: 450 + rnd(2400/365 × days × hScale), one year about 2400 twips at scale 1.
int dateX(const TimeRange& range, const QDate& date, float hScale);
/// The date an x stands for, in months of 200 twips (scaled) and 30 days.
QDate Date_At_X(const TimeRange& range, int x, float hScale);
/// The centre height of entry j of a row of n entries spread over the band from 300.
int bandY(int j, int n, int bandHeight);

/// Get_Time_Range: without a traced project 2003-01-01 to today; else from the first of the month of
/// the earliest record date to five months after the latest (two years from the start when no
/// record was seen). A record date that does not parse leaves 2003-01-01 to today.
TimeRange Get_Time_Range(const ProjectHistory& history, bool traced, const QDate& today);

struct DrawSize {
  int BandHeight = 0;
  int AxisWidth = 0;
  int width = 0;   // of the drawing: AxisWidth + 750
  int height = 0;  // BandHeight + 1200
};
/// Set_Draw_Size: band rnd(vScale × 4000), axis rnd((SpanDays/365 + 0.2) × hScale × 2400).
DrawSize Set_Draw_Size(const TimeRange& range, float hScale, float vScale);

struct YearTick {
  int x = 0;
  int year = 0;
};
/// The ticks of every 1 January from the start to the end year.
QList<YearTick> yearTicks(const TimeRange& range, float hScale);

/// The records' boxes (label, picture and state mark) laid apart: a box that meets one laid before it
/// moves down or up by whole steps of its height and `gap` (down first, then up, each time a step
/// further) to the nearest place where it meets none and stays within top..bottom; a box for which
/// the band has no such place keeps its own. Entries of one day, or of days close together, so stand
/// one above the other instead of over each other.
QList<QRect> layApart(const QList<QRect>& boxes, int top, int bottom, int gap);

/// rnd: to the nearest whole number, halves to even.
int rnd(double v);

}  // namespace veridane::timeline
