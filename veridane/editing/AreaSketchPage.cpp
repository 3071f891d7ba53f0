/*
 * Shows the sketch of an editor's grid under three option boxes. A click copies the boxes into the
 * shared options and calls redraw, which sets mReportDue and schedules a repaint; paintEvent then
 * draws from the caller's rows and clears the flag, so a problem is reported once per redraw
 * request.
 */
#include "veridane/editing/AreaSketchPage.h"

#include "common/gui/ui/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace veridane {

AreaSketchPage::AreaSketchPage(const coords::grid::GridRows& rows, SketchOptions& options, QWidget* parent)
    : QWidget(parent), mRows(rows), mOptions(options) {
  setObjectName(QStringLiteral("KnPic_3"));
  setAutoFillBackground(true);
  auto* caption = new QLabel(QStringLiteral("简图:"), this);
  ui::placeInTwips(caption, 210, 1400, 600, 300);
  // The order is fixed by optionsClicked, which reads box 0 as the label option, 1 as the point
  // numbers and 2 as the filling.
  const QString captions[3] = {QStringLiteral("显示矿体标识"), QStringLiteral("显示拐点号"), QStringLiteral("填充")};
  const double lefts[3] = {900, 2600, 4100};
  for (int i = 0; i < 3; ++i) {
    mCheck2[i] = new QCheckBox(captions[i], this);
    mCheck2[i]->setObjectName(QStringLiteral("Check2_%1").arg(i));
    ui::placeInTwips(mCheck2[i], lefts[i], 1400, 1450, 300);
    connect(mCheck2[i], &QCheckBox::clicked, this, &AreaSketchPage::optionsClicked);
  }
}

QSize AreaSketchPage::sizeHint() const {
  return {ui::twipsToPixels(8250), ui::twipsToPixels(9000)};
}

void AreaSketchPage::optionsClicked() {
  mOptions.showBodyLabel = mCheck2[0]->isChecked();
  mOptions.showPointNo = mCheck2[1]->isChecked();
  mOptions.fillArea = mCheck2[2]->isChecked();
  redraw();
}

void AreaSketchPage::redraw() {
  mReportDue = true;
  update();
}

void AreaSketchPage::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Returning here keeps mReportDue set, so a redraw asked for during printing still reports at
  // the first repaint afterwards.
  if (mPrinting) return;
  QPainter painter(this);
  SketchTarget target;
  // Converting 1000 pixels and dividing gives the twips of one pixel with its fraction: 15000 /
  // 1000 = 15.
  target.twipsPerPixelX = target.twipsPerPixelY = ui::pixelsToTwips(1000, this) / 1000;
  const SketchResult result = Draw_Area_Sketch(painter, mRows, boxText(), mOptions, target, mState);
  if (!mReportDue) return;
  mReportDue = false;
  // A message box must not open inside the repaint.
  if (result.outcome == SketchOutcome::TypeMismatch || result.outcome == SketchOutcome::ZoneError)
    QTimer::singleShot(0, this, [this, result] { reportSketchProblem(this, result); });
}

}  // namespace veridane
