#pragma once
// Page-cell sketches of a project's mining area for the tool's page engines (on screen or on the
// printer), and small print and spreadsheet helpers. A sketch is two lists of whole-number points
// (plane metres, x northing and y easting with its zone; or geographic ten-thousandths of a degree,
// x longitude and y latitude), rings separated by a point whose x is 0 or -1, drawn as polylines
// scaled and centred into the cell's rectangle (twips of the target).

#include <QList>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace veridane {

struct CellSketch {
  QList<qint32> gSketchX;
  QList<qint32> gSketchY;
  qint32 gSketchLeft = 0;
  qint32 gSketchTop = 0;
  qint32 gSketchRight = 0;
  qint32 gSketchBottom = 0;
};

/// Parse_Area_Points: the area string (consumed in place: it keeps what was not read) into the two
/// lists; `lead` values before x and y in each point (1 for 区域坐标). Each ring is closed (its first
/// point copied after the last when they differ) and followed by the separator (0, 0). Values of 1000
/// and more are metres (rounded); smaller ones packed degrees, stored as degrees × 10000 (rounded).
/// 1 when an x value was geographic, else 0. A malformed string ends the parse with what was read.
qint16 Parse_Area_Points(QString& areaString, QList<qint32>& xs, QList<qint32>& ys, qint16 lead);

/// Draw_Cell_Sketch: narrows the rectangle by a tenth on each side, scales the drawing to fit it
/// (kept centred) and draws the rings with the painter's pen. Nothing is drawn when all points
/// coincide or the rectangle is empty.
void Draw_Cell_Sketch(QPainter& painter, CellSketch& sketch, bool geographic);

/// PrnNewPage: the printer ends its page and starts a new one.
void PrnNewPage(QPagedPaintDevice& printer);

/// Map_Print_Y: a vertical form position (twips) on the printed page: scale × y + 1200, rounded.
qint32 Map_Print_Y(qint32 y, float printScaleY);

}  // namespace veridane
