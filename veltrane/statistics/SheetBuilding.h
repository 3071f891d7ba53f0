#pragma once
// Pieces shared by the three statistics sheets' builders: lengths, grid set-up, placing the grids
// under one another by the margins, the footer lines and the page numbering.

#include "veltrane/session/ReportSettings.h"
#include "veltrane/statistics/StatisticsSheet.h"

#include <QPointF>
#include <QVector>

namespace statistics {

/// The font of the sheets' titles and the font of their grids and footer lines.
inline const SheetFont kSheetTitleFont{QStringLiteral("宋体"), 18, true};
inline const SheetFont kSheetBodyFont{QStringLiteral("宋体"), 9.75f, false};

/// A grid length of `cm` centimetres in whole twips (halves to even), times the sheet's scale.
qint32 cmTwips(double cm, double scale = 1.0);

/// Sets every column's width and alignment and every row's height.
void setColumns(SheetGrid& grid, const QVector<qint32>& widths, int alignment);
void setRowHeights(SheetGrid& grid, qint32 height);

/// The footer lines 审核, 制表 and 报出时间 in the font; the date as `dateFormat` gives it.
QVector<SheetLabel> footerLabels(const SheetFont& font, const QDate& today, const QString& dateFormat);

/// Puts the title grid at the margins, the header `gap` twips below it (the title counting
/// `titleHeight` twips high), the body directly under the header, the footer lines `labelGap` below
/// the body at the body's left plus the given offsets, and writes the page numbering of the settings.
struct SheetPlaces {
  qint32 titleHeight = 0;
  qint32 gap = 100;
  qint32 labelGap = 80;
  qint32 labelOffsets[3] = {50, 0, 0};
};
void placeSheet(StatisticsSheet& sheet, const session::Report_Settings& settings, const SheetPlaces& places,
                float pageNumberSize);

/// Where a sheet's grids and footer lines stand: a rebuild keeps the places until the sheet is
/// placed again.
struct SheetPositions {
  QPointF title, head, body;
  QVector<QPointF> labels;
};
SheetPositions positionsOf(const StatisticsSheet& sheet);
void restorePositions(StatisticsSheet& sheet, const SheetPositions& positions);

/// "yyyy年m月d日/yyyy年m月d日" of the settings' period.
QString periodText(const session::Report_Settings& settings);

/// Writes `text` into columns first..last of a row.
void fillRow(SheetGrid& grid, int row, int first, int last, const QString& text);

}  // namespace statistics
