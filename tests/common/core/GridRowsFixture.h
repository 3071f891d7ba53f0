#pragma once
// Builds coordinate-grid rows from a short table of cells (columns 1 to 5 of each data row).

#include "common/core/coords/grid/GridRows.h"

#include <QStringList>
#include <initializer_list>

inline coords::grid::GridRows gridRowsOf(std::initializer_list<QStringList> table) {
  coords::grid::GridRows rows;
  rows.setDataRows(int(table.size()));
  int row = 1;
  for (const QStringList& cells : table) {
    for (int i = 0; i < cells.size(); ++i) rows.setCell(row, i + 1, cells[i]);
    ++row;
  }
  return rows;
}
