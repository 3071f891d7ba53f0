/*
 * Lays out the sketch controls and turns the user's choices into changes of mView, mBlocks or the
 * block list. Draw_MinePic then takes the list rows, builds a SketchRenderer from them with the
 * blocks and view settings, and lets the picture draw it; Print_Sketch runs the same kind of
 * renderer on a printer page. The host calls initialise first, which fills the scale list and sets
 * the block count to 0, then rebuild with a block model. Until count, list and blocks agree, the
 * renderer's guard makes a drawing request leave the picture as it is.
 */
#include "forms/grid/SketchFrame.h"

#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/Twips.h"
#include "forms/grid/BlockList.h"
#include "forms/grid/SketchPicture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

using namespace coords::grid;

namespace {

// Side of the square viewport and also the picture's side at 100%; scaleChosen multiplies it, so
// 150% gives 5700 twips.
constexpr int kBackPicTwips = 3800;
constexpr int kFrameTwips = 6945;  // width of the sketch frame

std::optional<QColor> colourDialog(QWidget* parent, const QColor& preset) {
  const QColor chosen = QColorDialog::getColor(preset, parent, QString());
  // Qt returns an invalid colour when the dialog is cancelled; nullopt lets chooseColour leave
  // list and blocks unchanged.
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

}  // namespace

namespace forms {

SketchFrame::SketchFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PicFrame"));
  mChooseColour = [this](const QColor& preset) { return colourDialog(this, preset); };
  buildWidgets();
}

// Defined here, where ProgramPrinter is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
SketchFrame::~SketchFrame() = default;

void SketchFrame::buildWidgets() {
  auto* projection = new QFrame(this);
  projection->setObjectName(QStringLiteral("ZFrame3"));
  ui::placeInTwips(projection, 4250, 0, 2600, 700);
  const QString projections[2] = {QStringLiteral("水平投影图"), QStringLiteral("垂直投影图")};
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    mZOption2[i] = new QRadioButton(projections[i], projection);
    mZOption2[i]->setObjectName(QStringLiteral("ZOption2_%1").arg(i));
    ui::placeInTwips(mZOption2[i], 100, 80 + 300 * i, 2400, 280);
    group->addButton(mZOption2[i]);
    connect(mZOption2[i], &QRadioButton::clicked, this, &SketchFrame::projectionClicked);
  }
  mZOption2[0]->setChecked(true);

  mBackPic = new QWidget(this);
  mBackPic->setObjectName(QStringLiteral("BackPic"));
  ui::placeInTwips(mBackPic, 60, 60, kBackPicTwips, kBackPicTwips);
  // The picture is a child of BackPic, so Qt clips it to the viewport and scrolling is a plain
  // move of the child.
  mMinePic = new SketchPicture(mBackPic);
  mMinePic->setObjectName(QStringLiteral("MinePic"));
  mMinePic->setPictureSize(mBackPic->size());
  mMHS = new QScrollBar(Qt::Horizontal, this);
  mMHS->setObjectName(QStringLiteral("MHS"));
  ui::placeInTwips(mMHS, 60, 60 + kBackPicTwips, kBackPicTwips, 240);
  mMVS = new QScrollBar(Qt::Vertical, this);
  mMVS->setObjectName(QStringLiteral("MVS"));
  ui::placeInTwips(mMVS, 60 + kBackPicTwips, 60, 240, kBackPicTwips);
  for (QScrollBar* bar : {mMHS, mMVS}) {
    bar->setRange(1, 1);
    bar->setValue(1);
    connect(bar, &QScrollBar::valueChanged, this, &SketchFrame::scrolled);
  }

  buildOptionFrames();

  auto* scaleLabel = new QLabel(QStringLiteral("显示比例:"), this);
  scaleLabel->setObjectName(QStringLiteral("zLab7"));
  ui::placeInTwips(scaleLabel, 4250, 1880, 1000, 300);
  mSCALECOM = new QComboBox(this);
  mSCALECOM->setObjectName(QStringLiteral("SCALECOM"));
  ui::placeInTwips(mSCALECOM, 5300, 1850, 1200, 330);
  // activated fires on a user's choice but not on setCurrentIndex, which is why initialise calls
  // scaleChosen itself.
  connect(mSCALECOM, &QComboBox::activated, this, &SketchFrame::scaleChosen);

  mBGlist = new BlockList(this);
  mBGlist->setObjectName(QStringLiteral("BGlist"));
  ui::placeInTwips(mBGlist, 4250, 2250, 2600, 1800);
  connect(mBGlist, &BlockList::mouseDown, this, &SketchFrame::blockListPressed);

  mPrintCom = new QPushButton(QStringLiteral("打 印"), this);
  mPrintCom->setObjectName(QStringLiteral("PrintCom"));
  ui::placeInTwips(mPrintCom, 4250, 4200, 1200, 400);
  connect(mPrintCom, &QPushButton::clicked, this, &SketchFrame::Print_Sketch);
  mCOORCOM = new QPushButton(QStringLiteral("坐 标"), this);
  mCOORCOM->setObjectName(QStringLiteral("COORCOM"));
  ui::placeInTwips(mCOORCOM, 5650, 4200, 1200, 400);
  connect(mCOORCOM, &QPushButton::clicked, this, &SketchFrame::coordinatesRequested);
}

void SketchFrame::buildOptionFrames() {
  mZFRAME1 = new QFrame(this);
  mZFRAME1->setObjectName(QStringLiteral("ZFRAME1"));
  ui::placeInTwips(mZFRAME1, 4250, 750, 2600, 1050);
  const QString options[3] = {QStringLiteral("绘制矿体标识"), QStringLiteral("绘制拐点号"),
                              QStringLiteral("标注区域标高值")};
  for (int k = 0; k < 3; ++k) {
    mZCHK1[k] = new QCheckBox(options[k], mZFRAME1);
    mZCHK1[k]->setObjectName(QStringLiteral("ZCHK1_%1").arg(k));
    mZCHK1[k]->setChecked(true);
    ui::placeInTwips(mZCHK1[k], 100, 60 + 320 * k, 2400, 280);
    connect(mZCHK1[k], &QCheckBox::clicked, this, [this, k] { optionClicked(k); });
  }

  mZFrame4 = new QFrame(this);
  mZFrame4->setObjectName(QStringLiteral("ZFrame4"));
  ui::placeInTwips(mZFrame4, 4250, 750, 2600, 1050);
  mZFrame4->hide();
  auto* rotationLabel = new QLabel(QStringLiteral("旋转:"), mZFrame4);
  rotationLabel->setObjectName(QStringLiteral("ZLAB5"));
  ui::placeInTwips(rotationLabel, 100, 100, 600, 280);
  auto* pad = new QFrame(mZFrame4);
  pad->setObjectName(QStringLiteral("ROT_Pic"));
  pad->setAutoFillBackground(true);
  pad->setPalette(QPalette(QColor(Qt::lightGray)));
  ui::placeInTwips(pad, 750, 100, 800, 800);
  mHSzoom = new QScrollBar(Qt::Horizontal, pad);
  mHSzoom->setObjectName(QStringLiteral("HSzoom"));
  mHSzoom->setRange(-20, 20);
  ui::placeInTwips(mHSzoom, 0, 300, 800, 200);
  mVSzoom = new QScrollBar(Qt::Vertical, pad);
  mVSzoom->setObjectName(QStringLiteral("VSzoom"));
  mVSzoom->setRange(0, 50);
  // Set before the signal is connected: the handler calls Draw_MinePic, which uses mBGlist, and
  // that list is created only after this method returns.
  mVSzoom->setValue(5);
  ui::placeInTwips(mVSzoom, 300, 0, 200, 800);
  auto* crossing = new QFrame(pad);
  crossing->setAutoFillBackground(true);
  crossing->setPalette(QPalette(QColor(Qt::white)));
  ui::placeInTwips(crossing, 320, 320, 160, 160);
  for (QScrollBar* bar : {mHSzoom, mVSzoom}) bar->setTracking(false);  // redraw on release or a step
  connect(mHSzoom, &QScrollBar::valueChanged, this, [this](int value) {
    mView.rotStep = -value;
    Draw_MinePic();
  });
  connect(mVSzoom, &QScrollBar::valueChanged, this, [this](int value) {
    mView.vZoom = value;
    Draw_MinePic();
  });
  mZCHK2 = new QCheckBox(QStringLiteral("透明显示"), mZFrame4);
  mZCHK2->setObjectName(QStringLiteral("ZCHK2"));
  mZCHK2->setChecked(true);
  ui::placeInTwips(mZCHK2, 1650, 100, 950, 280);
  fitTransparentCaption();
  connect(mZCHK2, &QCheckBox::clicked, this, [this](bool on) {
    mView.transparent = on;
    Draw_MinePic();
  });
}

// "透明显示" needs more room than the form gave it in the fonts used here: the box takes the width its
// caption needs and the rotation frame grows to hold it; a frame that would pass the sketch frame's
// right edge moves left instead.
void SketchFrame::fitTransparentCaption() {
  const int needed = mZCHK2->sizeHint().width();
  if (needed <= mZCHK2->width()) return;
  mZCHK2->resize(needed, mZCHK2->height());
  // right() is x + width - 1, hence the + 1; the 50 twips are a margin after the caption.
  const int frameWidth = std::max(mZFrame4->width(), mZCHK2->geometry().right() + 1 + ui::twipsToPixels(50));
  // The frame starts at 4250 twips and may reach 6945. If the box needs 1100 twips, the frame
  // becomes 1650 + 1100 + 50 = 2800 wide, and x drops from 4250 to 4145.
  const int x = std::min(mZFrame4->x(), ui::twipsToPixels(kFrameTwips) - frameWidth);
  mZFrame4->setGeometry(x, mZFrame4->y(), frameWidth, mZFrame4->height());
}

void SketchFrame::initialise() {
  // Zeroed before scaleChosen, whose Draw_MinePic then stops at the guard instead of drawing the
  // blocks still held in mBlocks.
  mBlockCount = 0;
  mSCALECOM->clear();
  for (const char* item : {"100%", "150%", "200%", "250%", "300%", "400%", "500%", "600%", "700%", "800%"})
    mSCALECOM->addItem(QString::fromLatin1(item));
  mSCALECOM->setCurrentIndex(0);
  scaleChosen();
  mBGlist->setUp();
  mMinePic->clear();
}

void SketchFrame::rebuild(const BlockModel& model) {
  mView.rotStep = 0;
  mView.vZoom = 5;
  // With signals on, each changed bar would start a drawing from the old blocks and list; blocked,
  // the rebuild draws once, after the new model is in place.
  for (QScrollBar* bar : {mHSzoom, mVSzoom}) bar->blockSignals(true);
  mHSzoom->setValue(0);
  mVSzoom->setValue(5);
  for (QScrollBar* bar : {mHSzoom, mVSzoom}) bar->blockSignals(false);
  mZFrame4->move(mZFrame4->x(), mZFRAME1->y());
  mBlocks = model.blocks;
  mBlockCount = model.blockCount;
  // The list must be filled from the new blocks before drawing, because the guard compares its row
  // count with mBlockCount.
  mBGlist->fill(mBlocks);
  Draw_MinePic();
}

SketchRenderer SketchFrame::renderer(const QList<SketchListRow>& rows) const {
  return SketchRenderer(mBlocks, mBlockCount, rows, mView);
}

void SketchFrame::Draw_MinePic() {
  const QList<SketchListRow> rows = mBGlist->sketchRows();
  // The renderer writes the transform for a vertical drawing only, and the copy is kept only when
  // something was drawn, so a plan or a skipped drawing leaves the last vertical transform in
  // mTransform.
  SketchTransform transform = mTransform;
  if (mMinePic->drawSketch(renderer(rows), &transform)) mTransform = transform;
}

void SketchFrame::scaleChosen() {
  // The first three characters drop the percent sign: "150%" gives 150, and pictureTwips becomes
  // 5700.
  mView.scalePct = int(vb::val(mSCALECOM->currentText().left(3)));
  const int pictureTwips = int(vb::roundHalfEven(mView.scalePct / 100.0 * kBackPicTwips));
  // Hidden while it is resized, moved and redrawn, so the cleared picture does not show in
  // between; setPictureSize wipes the drawing, so Draw_MinePic has to follow it.
  mMinePic->hide();
  mMinePic->setPictureSize(QSize(ui::twipsToPixels(pictureTwips), ui::twipsToPixels(pictureTwips)));
  fitScrollBar(mMVS, pictureTwips, kBackPicTwips);
  fitScrollBar(mMHS, pictureTwips, kBackPicTwips);
  // Called directly because the bars emit valueChanged only when their value differs from before.
  scrolled();
  Draw_MinePic();
  mMinePic->show();
}

// Keeps the position in the picture in proportion when the picture's size changes.
void SketchFrame::fitScrollBar(QScrollBar* bar, int pictureTwips, int viewportTwips) {
  if (pictureTwips == viewportTwips) {
    bar->setRange(1, 1);
    bar->setValue(1);
    bar->setPageStep(1);
    bar->setSingleStep(1);
    return;
  }
  // The + 1 keeps the fraction below 1. Leaving 100%, value 1 and maximum 1 give 0.5, so a change
  // to 200% (maximum 3800) sets 1900 and shows the middle of the picture.
  const float a = float(bar->value()) / float(bar->maximum() + 1);
  const int maximum = qAbs(pictureTwips - viewportTwips);
  const int value = int(vb::roundHalfEven(a * maximum));
  // The range goes first, since setValue clamps to the range in force.
  bar->setRange(1, maximum);
  bar->setValue(value >= 1 ? value : 1);
  bar->setPageStep(int(vb::roundHalfEven(maximum / 10.0)));
  bar->setSingleStep(int(vb::roundHalfEven(maximum / 40.0)));
}

void SketchFrame::scrolled() {
  // The bars count in twips, and the picture moves left and up as they grow, hence the minus
  // signs.
  mMinePic->move(-ui::twipsToPixels(mMHS->value()), -ui::twipsToPixels(mMVS->value()));
}

void SketchFrame::projectionClicked() {
  mView.vertical = mZOption2[1]->isChecked();
  // The two option frames occupy the same place, so exactly one of them is shown for the chosen
  // projection.
  mZFRAME1->setVisible(!mView.vertical);
  mZFrame4->setVisible(mView.vertical);
  Draw_MinePic();
}

void SketchFrame::optionClicked(int box) {
  mView.labels = mZCHK1[0]->isChecked();
  mView.pointNumbers = mZCHK1[1]->isChecked();
  // Box 2 changes nothing in the drawing; it just shows or hides the block list below.
  if (box == 0 || box == 1) Draw_MinePic();
  mBGlist->setVisible(mZCHK1[2]->isChecked());
}

void SketchFrame::blockListPressed(Qt::MouseButton button, int y) {
  const bool right = button == Qt::RightButton;
  if (right) {
    // A right press changes the drawing order, which matters where filled prisms cover one
    // another: in the vertical projection with transparency off. Elsewhere it is ignored.
    if (!mView.vertical || mView.transparent) return;
    const int under = mBGlist->rowAt(y);
    // rowAt counts from 0 and list rows from 1; a negative result, a press outside the rows, keeps
    // the current row. Moving to the tick column lets the press pass the column test below.
    mBGlist->setCurrentListCell(under >= 0 ? under + 1 : mBGlist->currentListRow(), BlockList::ColTick);
  }
  const int row = mBGlist->currentListRow();
  if (row < 1) return;
  const int column = mBGlist->currentColumn();
  if (column == BlockList::ColColour && !right) return chooseColour(row);
  if (column != BlockList::ColTick) return;
  if (button == Qt::LeftButton) return tickClicked(row);
  // The vertical drawing paints rows in list order, so the block moved to the bottom is painted
  // last, over the others. The last row has nowhere to go and is skipped. The cursor stays on the
  // same row number, which now holds another block.
  if (right && row < mBGlist->rowCount()) {
    mBGlist->moveToBottom(row);
    mBGlist->setCurrentListCell(row, BlockList::ColTick);
    Draw_MinePic();
  }
}

void SketchFrame::chooseColour(int row) {
  const std::optional<QColor> colour = mChooseColour(QColor::fromRgb(mBGlist->colourOf(row)));
  if (!colour) return;
  mBGlist->setColour(row, colour->rgb());
  const int block = mBGlist->blockOf(row);
  // The renderer takes its colour from the block record, not from the list, so both must change
  // together; the test keeps an unknown block number from indexing outside mBlocks.
  if (block >= 0 && block < mBlocks.size()) mBlocks[block].Color = colour->rgb();
  Draw_MinePic();
}

void SketchFrame::tickClicked(int row) {
  // Row 1 doubles as a switch for the whole list. If it is ticked, the user is asked whether to
  // clear every row; yes clears them all, while no falls through and unticks row 1 alone. If it is
  // unticked, the question is whether to tick them all.
  if (row == 1) {
    const bool allOn = !mBGlist->ticked(1);
    if (ui::askYesNo(this, allOn ? QStringLiteral("全部选中吗?") : QStringLiteral("全部取消吗?"))) {
      for (int r = 1; r <= mBGlist->rowCount(); ++r) mBGlist->setTicked(r, allOn);
      return Draw_MinePic();
    }
  }
  mBGlist->setTicked(row, !mBGlist->ticked(row));
  Draw_MinePic();
}

void SketchFrame::Print_Sketch() {
  const QList<SketchListRow> rows = mBGlist->sketchRows();
  const SketchRenderer sketch = renderer(rows);
  // With nothing to draw, it returns before a printer is touched and without a message.
  if (!sketch.guardPasses()) return;
  if (!mPrinter && !mOwnPrinter) mOwnPrinter = std::make_unique<printing::ProgramPrinter>();
  printing::ProgramPrinter& printer = mPrinter ? *mPrinter : *mOwnPrinter;
  printing::PrintSession session(printer);
  if (QPainter* painter = session.beginSheet()) {
    // pageRect includes the margins in its position; taking just its size puts the sketch at the
    // painter's own origin. A vertical printout also replaces mTransform.
    const QRectF page(QPointF(0, 0), printer.device().pageRect(QPrinter::DevicePixel).size());
    sketch.draw(*painter, page, &mTransform);
  }
  // Success needs both a clean finish and one begun sheet, so a null painter ends in the failure
  // message, unless the user cancelled, which is passed over in silence.
  if (session.finish() && session.sheetCount() == 1) {
    ui::information(this, QStringLiteral("打印完成！"), QStringLiteral("信息提示"));
  } else if (!session.cancelled()) {
    ui::critical(this, QStringLiteral("打印失败！\n") + session.error(), QStringLiteral("信息提示"));
  }
}

}  // namespace forms
