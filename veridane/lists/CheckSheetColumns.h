#pragma once
// The column table of the reconciliation check list: captions, widths, alignments and the columns
// of the reconciliation list that fill each sheet column, one table for registered and lapsed
// rights and one for delineations, with the sheet's two fonts. Sheet column k (from 1) is grid
// column k - 1 of the heading and body grids.

#include "veridane/lists/ListDocument.h"

#include <QString>
#include <QVector>
#include <array>

namespace veridane::lists {

struct CheckSheetColumns {
  int ColCount = 0;
  /// Widths in millimetres at A3 scale, index 1 … ColCount; element 0 holds their sum.
  QVector<float> ColWidths;
  /// Captions, index 1 … ColCount; a carriage return splits a caption into two lines.
  QVector<QString> ColCaptions;
  /// The reconciliation list's column that fills each sheet column, index 1 … ColCount; 0: none.
  QVector<int> ColSources;
  /// Alignment code of each body column, index 1 … ColCount (captions are always centred).
  QVector<int> ColAlignments;
  /// Grid column (from 0) of the area sketch "区域简图".
  int SketchCol = 0;
  /// Height of a body row, millimetres; the heading row is 0.9 of it.
  float RowUnit = 10;
  /// Entry 0 the title font, entry 1 the list font.
  std::array<ListFont, 2> ListFonts;
};

/// Init_Columns: the table of the delineation sheet (划定矿区范围) or of the registration sheet
/// (registered and lapsed rights).
CheckSheetColumns Init_Columns(bool delineation);

}  // namespace veridane::lists
