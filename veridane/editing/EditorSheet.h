#pragma once
// A page of a record editor drawn as a paper form: a framed sheet ruled into bands, captions in
// fixed cells and the value boxes of a field table, all placed in twips on a page of 8250 × 9000.
// The captions carry in their tool tips the columns they label, so that the check result can colour
// and embolden them. The page prints as it is drawn. Where the window leaves it room (a maximised
// window), the sheet grows across and down, its cells, captions and boxes with it and the font as
// it is, so that dates, telephone numbers and unit words show whole.

#include "forms/frame/FieldTable.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>
#include <vector>

class QLabel;

namespace veridane::editing {

/// A band of the sheet: its top and bottom, and the vertical rules that divide it into cells (twips).
struct SheetBand {
  int top = 0;
  int bottom = 0;
  std::vector<int> rules;
};

/// A caption cell: its words, the column(s) it labels ("" none), its cell in twips.
struct SheetCaption {
  const char16_t* text;
  const char16_t* toolTip;  // nullptr: the words without blanks and without a trailing colon
  QRectF rect;
  bool bold = false;
  bool left = false;  // left-aligned instead of centred
};

/// The layout of one sheet.
struct SheetLayout {
  QRectF frame;  // the sheet's outer frame
  std::vector<SheetBand> bands;
  std::vector<SheetCaption> captions;
};

class EditorSheet : public QWidget {
  Q_OBJECT
 public:
  /// Builds the captions of the layout; the value boxes are placed by the caller (placeBoxes).
  EditorSheet(SheetLayout layout, QWidget* parent = nullptr);

  /// Places the boxes of the table's rows on this page (page number as in the table): text boxes
  /// grey and borderless, several lines when taller than one row. Returns them in table order; rows
  /// of other pages or without a rectangle give no box.
  QList<QWidget*> placeBoxes(const forms::FieldTable& table, int page);

  const QList<QLabel*>& captions() const { return mCaptions; }
  const SheetLayout& layout() const { return mLayout; }
  /// The background runs from white at the top to this colour at the bottom; white by default.
  void setGradientEnd(const QColor& colour);

  /// Stretches the sheet across and down by factors of at least 1 (1: as designed): the rules and
  /// every child widget, where it was placed last, at the design size times the factors.
  void setStretch(double across, double down);
  double stretchAcross() const { return mAcross; }
  double stretchDown() const { return mDown; }
  /// The factors (each from 1 to kMostStretch) that make the sheet as large as room (pixels) allows.
  QSizeF stretchFor(const QSize& room) const;
  static constexpr double kMostStretch = 2;

  /// The sheet as designed: 8250 × 9000 twips in pixels.
  QSize designSize() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SheetLayout mLayout;
  QList<QLabel*> mCaptions;
  QColor mGradientEnd = Qt::white;
  double mAcross = 1;
  double mDown = 1;
};

/// The look of a value box of a sheet: grey (224, 224, 224), borderless, 10.5-point 宋体.
void styleSheetBox(QWidget* box);

}  // namespace veridane::editing
