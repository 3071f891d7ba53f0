#pragma once

#include "mapcanvas/ProcessorBuild.h"

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QtGlobal>

namespace mapcanvas {

/// Draws areas of a few pixels straight into the pixels of a 32-bit image (premultiplied, or opaque),
/// as the raster painter draws them antialiased with a solid fill and an outline a pixel wide, at a
/// fraction of its cost for each figure. Each pixel's share of the rings' inside (even-odd) and of
/// the outline (each side swept by a pixel across its lesser direction) is summed exactly over the
/// pixel's square; the fill and then the outline are blended over the pixel at those shares.
class SmallAreaRaster {
 public:
  /// The most pixels an area's window box may span either way to be drawn here.
  static constexpr int kMostPixels = 16;

  /// Rows of a 32-bit image: the first row's pixels and how far apart the rows lie.
  struct Target {
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    int width = 0;
    int height = 0;
    bool opaque = false;  // Format_RGB32: every pixel keeps an alpha of 255
  };

  /// The rows [top, bottom) of a premultiplied or opaque 32-bit image, written through its pixels as
  /// a painter on it writes them (no detach of the image).
  static Target rowsOf(QImage& image, int top, int bottom);

  /// Fill and outline colours premultiplied; 0 leaves the fill, or the outline, out.
  SmallAreaRaster(const Target& target, QRgb fill, QRgb line) : mTarget(target), mFill(fill), mLine(line) {}

  /// Whether an area whose window box spans so many pixels is drawn here.
  static bool takes(double width, double height) { return width <= kMostPixels && height <= kMostPixels; }

  /// A colour (premultiplied) blended over a pixel at a coverage of 0 to 255, as the raster
  /// painter blends a solid colour; an opaque image's pixel keeps its alpha of 255.
  static QRgb over(QRgb pixel, QRgb colour, uint coverage, bool opaque) {
    const QRgb source = byteMul(colour, coverage);
    const QRgb blended = source + byteMul(pixel, 255 - qAlpha(source));
    return opaque ? blended | 0xff000000u : blended;
  }

  /// Asks for the pixels of an area's window box (its top left corner and height) to be brought
  /// into the processor's cache ahead of drawing it.
  void fetchAhead(double left, double top, double height) const;

  /// Draws an area of `rings` rings, their sizes in `ringSizes`, their points one after the other
  /// in the target's pixels (a ring need not repeat its first point at its end). False, and nothing
  /// drawn, for an area larger than kMostPixels or with a point far off the image or not a number.
  bool draw(const QPointF* points, const int* ringSizes, int rings);

 private:
  // A figure's cells: its window box, the outline's half pixel each way, and the cell the sums
  // end in (and a cell to spare).
  static constexpr int kCells = kMostPixels + 4;

  struct Cells {
    int left = 0, top = 0;  // the first cell's pixel (it may lie outside the target)
    int columns = 0, rows = 0;
    float fill[kCells * kCells];
    float line[kCells * kCells];
  };

  /// Each byte of a pixel times a / 255, rounded, two channels at a time.
  static QRgb byteMul(QRgb x, uint a) {
    uint t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
  }

  MRR_INLINED_INTO_BOTH_BUILDS static void addEdge(Cells& cells, QPointF from, QPointF to);
  MRR_INLINED_INTO_BOTH_BUILDS static void addSide(Cells& cells, QPointF from, QPointF to);
  MRR_INLINED_INTO_BOTH_BUILDS void blend(const Cells& cells) const;

  Target mTarget;
  QRgb mFill, mLine;
};

}  // namespace mapcanvas
