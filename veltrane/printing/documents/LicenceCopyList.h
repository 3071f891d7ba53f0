#pragma once
// The coordinate table of the licence copy: its rows laid out over the two list columns of a
// layout, leaving rows free at the foot of each column of the first page for the remark, and the
// remark cut into lines.
//
// List positions count from 0; column 1 of the first page holds positions 0 to H − 1, column 2
// positions H to 2H − 1, later pages continue without rows kept free. A block is its label, its
// point rows, an elevation line (only when the area has several blocks) and an empty row; a block
// never starts with its label alone at the foot of a column.

#include "common/core/coords/AreaCoord.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace documents {

struct CopyList {
  std::vector<QString> rows;  // by list position; rows not written are empty
  int count = 0;              // the rows the list pages over (the final offset − 1, at least 0)
  int points = 0;             // corner points of all blocks
  QString heading;            // the heading of the last point read; empty without points
};

/// Lays the area out with columns of columnHeight rows, keeping freeRows rows free at the foot of
/// each column of the first page (freeRows below columnHeight).
CopyList LayOutCopyList(const coords::AreaCoord& area, int columnHeight, int freeRows);

/// The remark cut into lines of at most widthTwips in 宋体 10.5 points: each line the longest run
/// that fits and holds no line break (a carriage return and the character after it end a line).
/// At most maxLines lines; when the remark needs more, the last one ends in "……". Empty remark:
/// no lines.
QStringList RemarkLines(const QString& remark, double widthTwips = 6630, int maxLines = 24);

}  // namespace documents
