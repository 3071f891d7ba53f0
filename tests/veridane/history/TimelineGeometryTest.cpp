/*
 * Checks the arithmetic that turns a history's dates into places on the timeline, without a scene
 * or a window. A time range comes first; positions, year ticks and the drawing's size are all
 * derived from it and the scales. Expected values are in twips, with the axis starting at 450 and
 * a year 2400 wide at scale 1. The current day is passed in as an argument, so the results don't
 * depend on when the tests run.
 */
#include "veridane/history/HistoryExample.h"
#include "veridane/history/TimelineGeometry.h"

#include <gtest/gtest.h>

using namespace veridane;

using namespace timeline;

namespace {

TimeRange rangeFrom(int year, int month) {
  TimeRange r;
  r.StartYear = year;
  r.StartMonth = month;
  return r;
}

TEST(TimelineGeometryTest, DatesAndPositions) {
  const TimeRange r = rangeFrom(2003, 3);
  EXPECT_EQ(Days_From_Start(r, QDate(2003, 2, 28)), -1);
  // December is a later month than the starting March, so the year has to be compared first.
  EXPECT_EQ(Days_From_Start(r, QDate(2002, 12, 31)), -1);
  EXPECT_EQ(Days_From_Start(r, QDate(2003, 3, 11)), 10);
  EXPECT_EQ(dateX(r, QDate(2003, 3, 1), 1), 450);
  // A day is 2400 / 365 twips wide, about 6.575.
  EXPECT_EQ(dateX(r, QDate(2004, 3, 1), 1), 450 + 2407);  // 366 days: 2406.57 rounded
  EXPECT_EQ(dateX(r, QDate(2004, 3, 1), 0.5f), 450 + 1203);
  // The inverse counts months of 200 twips and 30 days.
  EXPECT_EQ(Date_At_X(r, 450, 1), QDate(2003, 3, 2));
  // These results count from 1 January: the two months before March make 60 days, which is 2 March
  // in 2003 but 1 March in 2004. The date read back can therefore be a day off the one dateX
  // placed.
  EXPECT_EQ(Date_At_X(r, 450 + 2400, 1), QDate(2004, 3, 1));  // 2004 is a leap year
  EXPECT_EQ(Date_At_X(rangeFrom(2003, 1), 450 + 200, 1), QDate(2003, 1, 31));
}

TEST(TimelineGeometryTest, RecordsOfARowAreSpreadOverTheBand) {
  // Each record stands 300 below the middle of its share of the band: 4000 / 6 + 300 is about 967,
  // and 2000 + 300 = 2300 for the middle one as for a single one.
  EXPECT_EQ(bandY(0, 3, 4000), 967);
  EXPECT_EQ(bandY(1, 3, 4000), 2300);
  EXPECT_EQ(bandY(2, 3, 4000), 3634);
  EXPECT_EQ(bandY(0, 1, 4000), 2300);
}

TEST(TimelineGeometryTest, BoxesThatMeetAreLaidApartWithinTheBand) {
  const QRect box(100, 1000, 400, 300);
  struct Case {
    const char* what;
    QList<QRect> boxes;
    int top, bottom;
    QList<QRect> laid;
  };
  // A step is the box height and the gap, 300 + 40 = 340. With the bottom at 1400 a step down
  // would end at 1640, so the box goes up; between 900 and 1300 neither way fits, and the overlap
  // is kept.
  const Case cases[] = {
      {"apart already", {box, box.translated(500, 0)}, 0, 5000, {box, box.translated(500, 0)}},
      {"three at one place: a step down, then a step up",
       {box, box, box},
       0,
       5000,
       {box, box.translated(0, 340), box.translated(0, -340)}},
      {"no room below: up", {box, box}, 0, 1400, {box, box.translated(0, -340)}},
      {"no room at all: stays", {box, box}, 900, 1300, {box, box}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(layApart(c.boxes, c.top, c.bottom, 40), c.laid);
  }
}

TEST(TimelineGeometryTest, SizeAndTicksFollowTheScales) {
  TimeRange r = rangeFrom(2003, 1);
  r.EndYear = 2004;
  r.SpanDays = 365;
  const DrawSize size = Set_Draw_Size(r, 1, 1);
  EXPECT_EQ(size.AxisWidth, 2880);
  EXPECT_EQ(size.width, 3630);
  EXPECT_EQ(size.BandHeight, 4000);
  EXPECT_EQ(Set_Draw_Size(r, 1, 2).BandHeight, 8000);
  const QList<YearTick> january = yearTicks(r, 1);
  ASSERT_EQ(january.size(), 2);
  EXPECT_EQ(january[0].x, 450);
  EXPECT_EQ(january[0].year, 2003);
  EXPECT_EQ(january[1].x, 2850);
  EXPECT_EQ(yearTicks(r, 0.25f)[1].x - yearTicks(r, 0.25f)[0].x, 600);
  TimeRange march = rangeFrom(2003, 3);
  march.EndYear = 2005;
  const QList<YearTick> fromMarch = yearTicks(march, 1);
  ASSERT_EQ(fromMarch.size(), 2);
  // January 2003 lies before the start, so the first tick is 2004, ten months of 200 twips on.
  // Ticks count months, not days.
  EXPECT_EQ(fromMarch[0].x, 450 + 2000);
  EXPECT_EQ(fromMarch[0].year, 2004);
}

TEST(TimelineGeometryTest, TheRangeRunsFromTheEarliestMonthToFiveMonthsAfterTheLatest) {
  const QDate today(2010, 6, 15);
  ProjectHistory example;
  Load_Example(example);
  const TimeRange untraced = Get_Time_Range(example, false, today);
  EXPECT_EQ(untraced.start(), QDate(2003, 1, 1));
  EXPECT_EQ(untraced.SpanDays, QDate(2003, 1, 1).daysTo(today));
  const TimeRange traced = Get_Time_Range(example, true, today);
  EXPECT_EQ(traced.start(), QDate(2003, 2, 1));
  // The latest date is the cancellation's issue (2006-2-1) and the exchange's start (2006-4-1).
  EXPECT_EQ(QDate(traced.EndYear, traced.EndMonth, traced.EndDay), QDate(2006, 9, 1));
  ProjectHistory empty;
  empty.reset();
  const TimeRange none = Get_Time_Range(empty, true, today);
  // Without records the range is two years from the first of the current month.
  EXPECT_EQ(none.start(), QDate(2010, 6, 1));
  EXPECT_EQ(QDate(none.EndYear, none.EndMonth, none.EndDay), QDate(2012, 6, 1));
  // A record date that is no date leaves the default range.
  example.Rows[0].Entries[0].validFrom = QStringLiteral("no date");
  // One unreadable date is enough, though the example's other records have theirs.
  EXPECT_EQ(Get_Time_Range(example, true, today).start(), QDate(2003, 1, 1));
}

}  // namespace
