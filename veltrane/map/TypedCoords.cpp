/*
 * Checks typed point lines and turns them into one flat, comma-separated list, which vertices
 * later turns into map points. Get_LineData hands out one line at a time, and its return value is
 * the start of the next call. The first usable line sets the rules for the rest: whether rows
 * carry a point number, and how many digits X and Y have. vertices relies on the fixed layout of a
 * count followed by three values per point.
 */
#include "veltrane/map/TypedCoords.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/coords/GaussZones.h"

#include <QStringList>
#include <cmath>

namespace TypedCoords {

namespace {

/// Blanks only: the line feed that starts a line is no blank.
QString trimBlanks(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && text[from] == QLatin1Char(' ')) ++from;
  while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
  return text.mid(from, to - from);
}

/// The comma-terminated values of a line.
QStringList valuesOf(const QString& line) {
  QStringList values = line.split(QLatin1Char(','));
  // Only the empty piece behind the closing comma is dropped; an empty value in the middle keeps
  // its place, so later values do not shift.
  if (!values.isEmpty() && values.last().isEmpty()) values.removeLast();
  return values;
}

/// A value without its blanks and line feed.
QString clean(const QString& value) {
  QString text = value;
  text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
  return text.trimmed();
}

bool isNumber(const QString& value) {
  const QString text = clean(value);
  return !text.isEmpty() && vb::isNumeric(text);
}

double numberOf(const QString& value) {
  return vb::cDbl(clean(value)).value_or(0);
}

QString message(int row, const char* tail) {
  return QStringLiteral("第 ") + QString::number(row) + QString::fromUtf8(tail);
}

}  // namespace

// Since cr counts from 0 and positions count from 1, cr + 2 is the character after the CR,
// normally the line feed. In "1,2\r\n3,4\r\n" the first call returns 5, and the second line comes
// back with a leading line feed, which clean removes later.
int Get_LineData(const QString& text, int start, QString& line) {
  int p = start;
  while (true) {
    if (text.size() < p) return -1;
    const qsizetype cr = text.indexOf(QLatin1Char('\r'), p - 1);
    if (cr < 0) {
      line.clear();
      return -1;
    }
    const QString found = text.mid(p - 1, cr - (p - 1));
    if (trimBlanks(found).size() < 3) {
      p = int(cr) + 2;
      continue;
    }
    line = found.endsWith(QLatin1Char(',')) ? found : found + QLatin1Char(',');
    return int(cr) + 2;
  }
}

bool Check_Row_Digits(double X0, double Y0, double X, double Y) {
  // A minus sign counts as a character, and a value from 99999999 up counts as 0. Against an X0 of
  // 110, a row with X 99.5 has two digits instead of three and is refused.
  const auto digits = [](double value) {
    const double whole = value >= 99999999 ? 0 : std::floor(value);
    return QString::number(qint64(whole)).size();
  };
  return digits(X) == digits(X0) && digits(Y) == digits(Y0);
}

CheckResult Check_Input_Coords(QString& text, bool bufferMode) {
  CheckResult result;
  if (bufferMode) {
    const QString trimmed = trimBlanks(text);
    // Get_LineData finds only lines ended by a CR, so without this the last typed row would be
    // lost.
    if (trimmed.size() < 2 || trimmed[trimmed.size() - 2] != QLatin1Char('\r')) text = trimmed + QStringLiteral("\r\n");
  }
  const int length = int(text.size());
  QString line;
  if (Get_LineData(text, 1, line) == -1) return result;
  const QStringList first = valuesOf(line);
  if (first.size() > 3) {
    result.message = QStringLiteral("输入坐标格式错!");
    return result;
  }
  // Three values mean a leading point number, two mean X and Y alone. A single value leaves y
  // empty, which the number check below refuses.
  const bool numbered = first.size() == 3;
  const QString x = first.value(numbered ? 1 : 0), y = first.value(numbered ? 2 : 1);
  if (!isNumber(x) || !isNumber(y)) {
    result.message = QStringLiteral("输入坐标有非法字符!");
    return result;
  }
  const double X0 = std::floor(numberOf(x)), Y0 = std::floor(numberOf(y));
  if (numberOf(x) >= 99999999 || numberOf(y) >= 99999999 || X0 < 70) {
    result.message = QStringLiteral("输入坐标数据值出范围!");
    return result;
  }
  QString list;
  int row = 1;
  // The walk starts again at the first line, so that line is checked and listed like the others.
  int position = 1;
  do {
    const int next = Get_LineData(text, position, line);
    if (next == -1) break;
    const QStringList values = valuesOf(line);
    const QString number = numbered ? clean(values.value(0)) : QString::number(row);
    const QString rowX = values.value(numbered ? 1 : 0), rowY = values.value(numbered ? 2 : 1);
    if (!isNumber(rowX) || !isNumber(rowY)) {
      result.message = message(row, "行坐标有非法字符!");
      return result;
    }
    if (!Check_Row_Digits(X0, Y0, numberOf(rowX), numberOf(rowY))) {
      result.message = message(row, "行数值异常,请确认!");
      return result;
    }
    list += number + QLatin1Char(',') + clean(rowX) + QLatin1Char(',') + clean(rowY) + QLatin1Char(',');
    ++row;
    // After the last row the position rests on the final line feed, which equals length and ends
    // the loop. In the ten characters of "1,2\r\n3,4\r\n" it goes 1, 5, 10.
    position = next;
  } while (position > 0 && position < length);
  // row is already one past the last point. The single line "110.1,30.2" gives "1,1,110.1,30.2,".
  result.list = QString::number(row - 1) + QLatin1Char(',') + list;
  result.ok = true;
  return result;
}

std::vector<mapengine::MapPoint> vertices(const QString& list) {
  std::vector<mapengine::MapPoint> points;
  const QStringList values = valuesOf(list);
  const int count = int(vb::roundHalfEven(numberOf(values.value(0))));
  for (int i = 0; i < count; ++i) {
    // Value 0 is the count and value 1 the first point's number, so point i has X at 2 + 3i and Y
    // at 3 + 3i.
    const double X = numberOf(values.value(2 + 3 * i)), Y = numberOf(values.value(3 + 3 * i));
    if (X < 360 && Y < 360) {
      // Fifteen significant digits give back the digits as typed, 110.3 and not
      // 110.299999999999997, which matters because the packed form is read digit by digit.
      points.push_back({coords::DmsStr_To_Degree(QString::number(X, 'g', 15)),
                        coords::DmsStr_To_Degree(QString::number(Y, 'g', 15))});
    } else if (X > 10000 && Y > 10000) {
      const forms::CoordPoint geo = forms::Trans_XY_To_LB_Auto(X, Y);
      points.push_back({geo.x, geo.y});
    }
  }
  return points;
}

}  // namespace TypedCoords
