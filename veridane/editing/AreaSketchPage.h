#pragma once
// The sketch part of a record editor's page " 区域简图 " (`KnPic(3)`): the caption "简图:" with the three
// option boxes `Check2` ("显示矿体标识", "显示拐点号", "填充") and the sketch of the editor's grid, drawn
// at every repaint into the box "(210,1800)-(8000,8500)" of the page (twips). The options are shared by
// both editors and outlive them; the boxes start unticked, and a click on any of them sets all three
// options from the boxes.

#include "veridane/editing/AreaSketch.h"

#include <QWidget>

class QCheckBox;

namespace veridane {

class AreaSketchPage : public QWidget {
  Q_OBJECT
 public:
  /// rows and options stay owned by the caller and outlive the page.
  AreaSketchPage(const coords::grid::GridRows& rows, SketchOptions& options, QWidget* parent = nullptr);

  /// The page's tag text: the sketch box in twips.
  static QString boxText() { return QStringLiteral("(210,1800)-(8000,8500)"); }
  /// While true (a page is being printed) a repaint draws no sketch.
  void setPrinting(bool printing) { mPrinting = printing; }
  /// What the last drawing left (the box used, the extent of the vertices).
  const SketchState& state() const { return mState; }
  /// Draws the sketch again after the grid or the options changed; a grid that has a message shows it
  /// once after this repaint (a plain repaint shows none).
  void redraw();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void optionsClicked();

  const coords::grid::GridRows& mRows;
  SketchOptions& mOptions;
  SketchState mState;
  bool mPrinting = false;
  bool mReportDue = false;
  QCheckBox* mCheck2[3] = {};
};

}  // namespace veridane
