#pragma once
// The two columns of caption and box of an application page in a field table: rows counted from the
// page's top, each column a caption followed by its box. A screen gives its page's origins and
// widths once; the field table's rectangles come from here. All lengths are twips.

#include <QRectF>

namespace forms {

struct PageColumns {
  double top = 120;        // the first row's top
  double rowHeight = 360;  // from one row's top to the next
  double boxHeight = 300;  // of a one-line box and its caption
  double leftCaptionX = 60;
  double leftCaptionWidth = 1250;
  double leftBoxX = 1350;
  double leftBoxWidth = 2300;
  double rightCaptionX = 3700;
  double rightCaptionWidth = 1050;
  double rightBoxX = 4800;
  double rightBoxWidth = 2300;

  /// The top of a row (rows from 0; a fraction lies between two rows).
  constexpr double y(double row) const { return top + row * rowHeight; }
  /// The boxes of a row; a width of 0 is the column's own.
  QRectF leftBox(double row, double width = 0) const {
    return {leftBoxX, y(row), width > 0 ? width : leftBoxWidth, boxHeight};
  }
  QRectF rightBox(double row, double width = 0) const {
    return {rightBoxX, y(row), width > 0 ? width : rightBoxWidth, boxHeight};
  }
  QRectF leftCaption(double row) const { return {leftCaptionX, y(row), leftCaptionWidth, boxHeight}; }
  QRectF rightCaption(double row) const { return {rightCaptionX, y(row), rightCaptionWidth, boxHeight}; }
};

}  // namespace forms
