#pragma once
// The rows of the detail window's coordinate grid, from the line text of an area string (the number
// of lines, then "number,x,y," per vertex and "*,起标高,止标高,矿体标识,性质" per ring).

#include <QList>
#include <QStringList>

namespace veridane {

struct AreaRows {
  bool geographic = true;   // the first vertex in degrees (both values below 1000)
  QList<QStringList> rows;  // six cells each: 序号, 拐点号, x or 起标高, y or 止标高, 矿体标识, 性质
  int lineCount = 0;        // the count the text's first line gives

  /// The headings of columns 2 and 3.
  QString heading(int column) const;
};

/// Fill_Area_Flex's reading: vertices with four decimals, plane vertices whose y exceeds 1000 with
/// two; ring lines with their values in the shortest plain form. Stops at an empty line or a vertex
/// line without "," after x. No line feed: no rows.
AreaRows readAreaRows(const QString& coordText);

}  // namespace veridane
