/*
 * Parses an area string's line text into display cells in one pass, keeping each row's numbers
 * beside its text. A second pass then rewrites plane coordinates with fewer decimals, because the
 * kind of coordinates is settled only by the first row read.
 */
#include "veridane/history/AreaRows.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

namespace veridane {

QString AreaRows::heading(int column) const {
  if (column == 2) return geographic ? QStringLiteral("经度(起标高)") : QStringLiteral("X(起标高)");
  return geographic ? QStringLiteral("纬度(止标高)") : QStringLiteral("Y(止标高)");
}

AreaRows readAreaRows(const QString& coordText) {
  AreaRows out;
  if (!coordText.contains(u'\n')) return out;
  const QStringList lines = coordText.split(u'\n');
  out.lineCount = int(vb::val(lines.first()));
  const auto four = [](double v) { return vb::format(v, u"0.0000"); };
  std::vector<std::pair<double, double>> vertices;  // the numbers of columns 2 and 3 of each row
  for (int r = 1; r < lines.size(); ++r) {
    const QString line = QString(lines[r]).remove(u'\r');
    if (strings::TrimBlanks(line).isEmpty()) break;
    const QStringList parts = line.split(u',');
    QStringList cells{QString::number(r), strings::TrimBlanks(parts.value(0)), {}, {}, {}, {}};
    if (cells[1] != u"*") {
      if (parts.size() < 3) break;
      const double x = vb::val(strings::TrimBlanks(parts[1]));
      // Takes everything after the second comma, so for "1,35.5,110.2," the text handed on is
      // "110.2," with its trailing comma.
      const double y = vb::val(strings::TrimBlanks(line.section(u',', 2)));
      cells[2] = four(x);
      cells[3] = four(y);
      vertices.emplace_back(x, y);
    } else {
      // A short ring line is kept: value() yields an empty string past the end of the parts.
      cells[2] = vb::cStr(vb::val(strings::TrimBlanks(parts.value(1))));
      cells[3] = vb::cStr(vb::val(strings::TrimBlanks(parts.value(2))));
      cells[4] = strings::TrimBlanks(parts.value(3));
      cells[5] = vb::cStr(vb::val(strings::TrimBlanks(parts.value(4))));
      // Ring values are stored too, so that vertices[i] stays the pair of rows[i]; the loop below
      // relies on that.
      vertices.emplace_back(vb::val(cells[2]), vb::val(cells[3]));
    }
    out.rows << cells;
  }
  if (vertices.empty()) return out;
  // The first row decides the headings.
  out.geographic = vertices[0].first < 1000 && vertices[0].second < 1000;
  // Only rows within the stated line count are reformatted, and y alone decides for both cells.
  // With a first vertex of 4321000.5 and 512345.678, the cells become "4321000.50" and
  // "512345.68"; a later row with y 800 keeps four decimals.
  if (!out.geographic)
    for (int i = 0; i < out.rows.size() && i < out.lineCount; ++i)
      if (out.rows[i][1] != u"*" && vertices[size_t(i)].second > 1000) {
        out.rows[i][2] = vb::format(vertices[size_t(i)].first, u"0.00");
        out.rows[i][3] = vb::format(vertices[size_t(i)].second, u"0.00");
      }
  return out;
}

}  // namespace veridane
