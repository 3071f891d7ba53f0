/*
 * Does the arithmetic that places a history on the drawing. Get_Time_Range comes first: its
 * TimeRange feeds the size, the year ticks and the conversions between dates and x. The functions
 * keep no state, so positions agree only when callers pass the same range and hScale to each.
 * layApart works afterwards on finished boxes and shifts them vertically, leaving their x on the
 * date.
 */
#include "veridane/history/TimelineGeometry.h"

#include <algorithm>
#include <cmath>

namespace veridane::timeline {

int rnd(double v) {
  return int(std::nearbyint(v));
}

std::optional<QDate> parseDate(const QString& text) {
  // Ten characters hold a full date, so a time of day behind it is cut: "2004-03-15 00:00:00"
  // becomes "2004-03-15".
  const QString t = text.trimmed().left(10);
  for (const char* form : {"yyyy/M/d", "yyyy-M-d", "yyyy/MM/dd", "yyyy-MM-dd"}) {
    const QDate d = QDate::fromString(t, QLatin1String(form));
    if (d.isValid()) return d;
  }
  return std::nullopt;
}

std::optional<QDate> recordDate(const HistoryEntry& entry) {
  return parseDate(entry.Kind == 7 ? entry.issued : entry.validFrom);
}

int Days_From_Start(const TimeRange& range, const QDate& date) {
  // However far back the date lies the answer is -1, so dateX puts it just left of the axis start:
  // 443 at scale 1.
  if (date.year() < range.StartYear || (date.year() == range.StartYear && date.month() < range.StartMonth)) return -1;
  return int(range.start().daysTo(date));
}

int dateX(const TimeRange& range, const QDate& date, float hScale) {
  const float perDay = 6.5753427f;  // 2400/365, held in single precision as the drawing always did
  return kAxisStartX + rnd(perDay * float(Days_From_Start(range, date)) * hScale);
}

// Only roughly the inverse of dateX, since it counts months of 30 days. With a start in April 2003
// and scale 1, x 2450 is 10 months; v = 14 carries into 2004 as 2, and 30 days after 1 January
// gives 2004-01-31.
QDate Date_At_X(const TimeRange& range, int x, float hScale) {
  const float months = float(x - kAxisStartX) * 12.0f / (hScale * 2400.0f);
  const double years = std::floor(months / 12.0f);
  int year = range.StartYear + int(years);
  double v = months - years * 12 + range.StartMonth;
  // One carry is enough: the months left over are below 12 and StartMonth is at most 12.
  if (v > 12) {
    ++year;
    v -= 12;
  }
  return QDate(year, 1, 1).addDays(rnd((v - 1) * 30));
}

// Each entry gets an equal slice of the band and sits in its middle: two entries in a band of 4000
// stand at 1300 and 3300. n must not be 0.
int bandY(int j, int n, int bandHeight) {
  return rnd(double(j) * bandHeight / n + (rnd(bandHeight * 0.5 / n) + kBandTop));
}

TimeRange Get_Time_Range(const ProjectHistory& history, bool traced, const QDate& today) {
  TimeRange range;
  range.EndYear = today.year();
  range.EndMonth = today.month();
  range.EndDay = today.day();
  range.SpanDays = Days_From_Start(range, today);
  if (!traced) return range;
  // Starting from today means that records dated in the future never move the axis start.
  QDate earliest = today, latest(1949, 10, 1);
  for (int r = 0; r < history.RowCount && r < history.Rows.size(); ++r)
    for (const HistoryEntry& e : history.Rows[r].Entries) {
      const std::optional<QDate> d = recordDate(e);
      if (!d) return range;
      if (*d > latest) latest = *d;
      if (*d < earliest) earliest = *d;
    }
  TimeRange out;
  out.StartYear = earliest.year();
  out.StartMonth = earliest.month();
  const QDate end = latest.addMonths(5);
  out.EndYear = end.year();
  out.EndMonth = end.month();
  out.EndDay = end.day();
  out.SpanDays = Days_From_Start(out, end);
  // With no record seen, earliest is still today and latest 1949-10-01, so the span comes out as
  // -1 and the two-year range replaces it.
  if (out.SpanDays <= 12) {
    out.EndYear = out.StartYear + 2;
    out.EndMonth = out.StartMonth;
    out.EndDay = out.StartDay;
    out.SpanDays = Days_From_Start(out, QDate(out.EndYear, out.EndMonth, out.EndDay));
  }
  return out;
}

DrawSize Set_Draw_Size(const TimeRange& range, float hScale, float vScale) {
  DrawSize size;
  size.BandHeight = rnd(vScale * 4000.0f);
  const float r = float(range.SpanDays) / 365.0f + 0.2f;
  size.AxisWidth = rnd(r * (hScale * 2400.0f));
  size.height = size.BandHeight + 1200;
  size.width = size.AxisWidth + 750;
  return size;
}

QList<YearTick> yearTicks(const TimeRange& range, float hScale) {
  int d = 0;
  int year = range.StartYear;
  if (range.StartMonth != 1) {
    // Months left until the next January, at 200 twips each: a start in April gives 9 × 200 =
    // 1800, so the first tick stands at 2250 at scale 1.
    d = rnd(float(13 - range.StartMonth) * 200.0f * hScale);
    ++year;
  }
  QList<YearTick> ticks;
  for (; year <= range.EndYear; ++year) {
    ticks.append({d + kAxisStartX, year});
    d = rnd(hScale * 2400.0f + float(d));
  }
  return ticks;
}

// Earlier boxes have precedence and stay where they were laid; the result keeps the input order,
// so callers can compare by index. Shifts are measured from the box's own place: of three equal
// boxes on one spot, the second goes one step down and the third one step up, if the limits allow.
QList<QRect> layApart(const QList<QRect>& boxes, int top, int bottom, int gap) {
  QList<QRect> laid;
  const auto free = [&laid](const QRect& box) {
    return std::none_of(laid.cbegin(), laid.cend(), [&box](const QRect& other) { return other.intersects(box); });
  };
  for (const QRect& box : boxes) {
    QRect placed = box;
    const int step = box.height() + gap;
    // The count bounds the search and also guards against dividing by a step of 0.
    const int steps = step > 0 ? (bottom - top) / step + 1 : 0;
    for (int k = 1; !free(placed) && k <= steps; ++k) {
      const QRect down = box.translated(0, k * step), up = box.translated(0, -k * step);
      if (down.bottom() <= bottom && free(down))
        placed = down;
      else if (up.top() >= top && free(up))
        placed = up;
    }
    laid << (free(placed) ? placed : box);
  }
  return laid;
}

}  // namespace veridane::timeline
