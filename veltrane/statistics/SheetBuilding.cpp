/*
 * Shared geometry for the sheets: turns centimetres into whole twips, fills grid rows and columns,
 * and stacks title, header, body and footer lines. placeSheet works downward, each part taking its
 * place from the one above, so row heights have to be set first. positionsOf and restorePositions
 * bracket a rebuild.
 */
#include "veltrane/statistics/SheetBuilding.h"

#include "common/gui/printing/PrinterPrimitives.h"

namespace statistics {

// Scaling comes before rounding, so the length is rounded once: 0.77 cm is 436.54 twips and gives
// 437.
qint32 cmTwips(double cm, double scale) {
  return wholeTwips(cm * 1440 / 2.54 * scale);
}

void setColumns(SheetGrid& grid, const QVector<qint32>& widths, int alignment) {
  for (int c = 0; c < grid.cols() && c < widths.size(); ++c) {
    grid.setColWidth(c, widths[c]);
    grid.setColAlignment(c, alignment);
  }
}

void setRowHeights(SheetGrid& grid, qint32 height) {
  for (int r = 0; r < grid.rows(); ++r) grid.setRowHeight(r, height);
}

QVector<SheetLabel> footerLabels(const SheetFont& font, const QDate& today, const QString& dateFormat) {
  // The lines start at 0, 0. placeSheet gives them their places and writes the names into the
  // first two by index, so it relies on this order.
  return {{QStringLiteral("审核:"), font, 0, 0},
          {QStringLiteral("制表:"), font, 0, 0},
          {QStringLiteral("报出时间:  ") + today.toString(dateFormat), font, 0, 0}};
}

void placeSheet(StatisticsSheet& sheet, const session::Report_Settings& settings, const SheetPlaces& places,
                float pageNumberSize) {
  sheet.title.left = printing::CmToTwips(settings.Left_Margin);
  sheet.title.top = printing::CmToTwips(settings.Top_Margin);
  sheet.head.left = sheet.title.left;
  sheet.head.top = sheet.title.top + places.titleHeight + places.gap;
  sheet.body.left = sheet.head.left;
  sheet.body.top = sheet.head.top + sheet.head.height();
  // A sheet without its three footer lines still gets its grids and page numbering placed.
  if (sheet.labels.size() >= 3) {
    sheet.labels[0].text = QStringLiteral("审核: ") + settings.Reviewer;
    sheet.labels[1].text = QStringLiteral("制表: ") + settings.Preparer;
    for (int i = 0; i < 3; ++i) {
      sheet.labels[i].left = sheet.body.left + places.labelOffsets[i];
      sheet.labels[i].top = sheet.body.top + sheet.body.height() + places.labelGap;
    }
  }
  sheet.pageNumber =
      PageNumbering{settings.Page_No_On,  settings.First_Page_No, settings.Page_No_Style, settings.Page_No_Pos,
                    settings.Left_Margin, settings.Bottom_Margin, pageNumberSize};
}

SheetPositions positionsOf(const StatisticsSheet& sheet) {
  SheetPositions kept{QPointF(sheet.title.left, sheet.title.top),
                      QPointF(sheet.head.left, sheet.head.top),
                      QPointF(sheet.body.left, sheet.body.top),
                      {}};
  for (const SheetLabel& label : sheet.labels) kept.labels << QPointF(label.left, label.top);
  return kept;
}

void restorePositions(StatisticsSheet& sheet, const SheetPositions& kept) {
  const auto put = [](SheetGrid& grid, const QPointF& at) {
    grid.left = at.x();
    grid.top = at.y();
  };
  put(sheet.title, kept.title);
  put(sheet.head, kept.head);
  put(sheet.body, kept.body);
  // A rebuild may give more or fewer lines than were saved; unmatched new ones keep the position
  // they were built with.
  for (int i = 0; i < sheet.labels.size() && i < kept.labels.size(); ++i) {
    sheet.labels[i].left = kept.labels[i].x();
    sheet.labels[i].top = kept.labels[i].y();
  }
}

QString periodText(const session::Report_Settings& settings) {
  const QString format = QStringLiteral("yyyy年M月d日");
  return settings.Start_Date.toString(format) + QStringLiteral("/") + settings.End_Date.toString(format);
}

// Both ends are included; with first greater than last nothing is written.
void fillRow(SheetGrid& grid, int row, int first, int last, const QString& text) {
  for (int c = first; c <= last; ++c) grid.setText(row, c, text);
}

}  // namespace statistics
