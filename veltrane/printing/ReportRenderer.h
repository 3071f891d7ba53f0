#pragma once
// Draws the engine's bound layout on any QPainter, in twips: the whole layout with its sheet grid for
// the preview (at a zoom), or one sheet of a page on paper (a printer or a PDF file).
//
// The screen shows every cell and box; paper leaves out cells and boxes of source type 5 and the
// letterhead box unless it is asked for. Borders are their digit's width in device pixels (on the
// screen a box draws only the sides marked "1", one pixel wide). The preview fits texts to 103 % of
// their rectangle's width, paper to the width itself. A print offset (mm) moves everything but the
// preview's sheet grid: +x right, +y up.

#include <QPointF>
#include <QRectF>

class QPainter;

namespace report {

class ReportEngine;
struct SheetBands;
struct ReportText;

class ReportRenderer {
 public:
  explicit ReportRenderer(const ReportEngine& engine) : mEngine(engine) {}

  /// Draws the whole layout, every sheet across and down, on a painter in device pixels (the
  /// preview's drawing surface); zoom multiplies every length.
  void drawView(QPainter& painter, double zoom, QPointF offsetMm) const;

  /// Draws sheet (rowBand, columnBand) of the bound page on a painter in device pixels from the top
  /// left of the printable area: the band's cells, the cells carried over from the bands before it,
  /// and every text box at its own place.
  void drawSheet(QPainter& painter, const SheetBands& bands, int rowBand, int columnBand, QPointF offsetMm) const;

 private:
  enum class Surface { Screen, Paper };
  void drawCell(QPainter& painter, int column, int row, QPointF origin, Surface surface) const;
  void drawCase(QPainter& painter, int index, Surface surface) const;
  void drawBorders(QPainter& painter, const QRectF& rect, const QString& sides, bool onlyOnes) const;
  void drawText(QPainter& painter, const ReportText& item, QRectF textRect, Surface surface) const;

  const ReportEngine& mEngine;
};

}  // namespace report
