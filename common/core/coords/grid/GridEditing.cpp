/*
 * Answers small questions for the grid's row, copy and paste commands without changing any row.
 */
#include "common/core/coords/grid/GridEditing.h"

namespace coords::grid {

RowSpan selectedDataRows(const GridRows& rows, int top, int bottom) {
  const int last = qMin(bottom, rows.dataRows());
  // A selection of the entry row alone counts 0: with 5 data rows, top and bottom 6 give 5 - 6 + 1
  // = 0.
  return {top, qMax(0, last - top + 1)};
}

bool copyableColumns(int firstColumn, int lastColumn) {
  const bool wholeRows = firstColumn == kFirstCellColumn && lastColumn == kLastCellColumn;
  return wholeRows || (firstColumn >= kFirstCellColumn && lastColumn <= ColY);
}

QString deleteQuestion(int count, bool upwards) {
  if (count == 1) return QStringLiteral("确认删除当前记录行的数据！");
  return QStringLiteral("确认删除从当前记录行以%1%2行数据！").arg(QChar(upwards ? u'上' : u'下')).arg(count);
}

int pastedCoordType(double x, double y) {
  const bool plane = x > 1000000 && x < 10000000 && y > 10000000 && y < 100000000;
  return plane ? kPlaneType : kGeographicType;
}

}  // namespace coords::grid
