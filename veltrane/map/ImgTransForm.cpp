/*
 * Collects three pairs of image and map positions, a projection and a scale, and places the chosen
 * image layer with them. The layer name must be handed over through SetThisLayer before the user
 * confirms. confirm reads all boxes through ImageTransform::read, sets up the projection object,
 * places the layer and then resets the map's view through the hooks. Hooks that are left empty are
 * skipped, except that capture falls back to its own window.
 */
#include "veltrane/map/ImgTransForm.h"

#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"
#include "mapengine/CompoundMap.h"
#include "veltrane/map/frmGetShape.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mapwindow {

// mMap is taken from the canvas once, by dereferencing its compound map, so the canvas must have
// one at this moment and that map must outlive the dialog.
ImgTransForm::ImgTransForm(mapcanvas::MapCanvas& map, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mCanvas(map),
      mMap(*map.compoundMap()),
      mHooks(std::move(hooks)) {
  setWindowTitle(QStringLiteral("图象坐标转换"));
  setFixedSize(ui::twipsToPixels(7800), ui::twipsToPixels(5300));
  ui::placeInTwips(new QLabel(QStringLiteral("投影类型"), this), {200, 200, 900, 300});
  mProjection = new QComboBox(this);
  // The item text matters as well as the code: confirm passes the current text, and read looks the
  // code up again from it.
  for (const ProjectionChoice& choice : ImageTransform::projections()) mProjection->addItem(choice.text, choice.code);
  mProjection->setCurrentText(QStringLiteral("等面积圆柱"));
  ui::placeInTwips(mProjection, {1100, 160, 2200, 320});
  ui::placeInTwips(new QLabel(QStringLiteral("比例尺"), this), {3700, 200, 800, 300});
  mScale = new QLineEdit(QStringLiteral("10000"), this);
  ui::placeInTwips(mScale, {4500, 160, 1500, 320});
  auto* outer = new QGroupBox(QStringLiteral("  坐标转换  "), this);
  ui::placeInTwips(outer, {120, 650, 7560, 3800});
  const QString labels[] = {QStringLiteral("原X坐标"), QStringLiteral("原Y坐标"), QStringLiteral("新X坐标"),
                            QStringLiteral("新Y坐标")};
  for (int k = 0; k < 3; ++k) {
    auto* frame = new QGroupBox(QStringLiteral(" 控制点%1 ").arg(k + 1), outer);
    ui::placeInTwips(frame, {120, 280 + k * 1160.0, 7320, 1080});
    for (int f = 0; f < 4; ++f) {
      // The four fields stand in two rows of two, the integer division giving the row: f = 3 lands
      // at x = 3420, y = 660 inside the frame.
      const double x = 120 + (f % 2) * 3300.0, y = 260 + (f / 2) * 400.0;
      ui::placeInTwips(new QLabel(labels[f], frame), {x, y + 20, 900, 300});
      // Boxes are stored point by point, four each, which is the order ImageTransform::read
      // expects; the last one, k = 2 and f = 3, has index 11.
      mBoxes[4 * k + f] = new QLineEdit(frame);
      ui::placeInTwips(mBoxes[4 * k + f], {x + 950, y, 2100, 320});
    }
    mSelect[k] = new QPushButton(QStringLiteral("…"), frame);
    mSelect[k]->setToolTip(QStringLiteral("鼠标采集"));
    ui::placeInTwips(mSelect[k], {6800, 260, 400, 320});
    connect(mSelect[k], &QPushButton::clicked, this, [this, k] { capture(k); });
  }
  mClear = new QPushButton(QStringLiteral("清 除"), this);
  mOk = new QPushButton(QStringLiteral("确 认"), this);
  mCancel = new QPushButton(QStringLiteral("取 消"), this);
  for (int i = 0; i < 3; ++i)
    ui::placeInTwips(std::array<QPushButton*, 3>{mClear, mOk, mCancel}[i], {3100 + i * 1550.0, 4650, 1300, 400});
  mOk->setDefault(true);
  // Only the twelve coordinates are emptied; projection and scale keep their values.
  connect(mClear, &QPushButton::clicked, this, [this] {
    for (QLineEdit* box : mBoxes) box->clear();
  });
  connect(mOk, &QPushButton::clicked, this, &ImgTransForm::confirm);
  connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ImgTransForm::SetThisLayer(const QString& layer) {
  mLayer = layer;
}

// Fills just the two image fields of point k. When no point was taken, both keep their old text.
void ImgTransForm::capture(int k) {
  std::optional<mapengine::MapPoint> point;
  if (mHooks.capturePoint) {
    point = mHooks.capturePoint(this);
  } else {
    frmGetShape window(this);
    mapengine::PointList shape;
    if (window.Init(mCanvas, 1)) window.exec();
    // The shape is asked for even when the window was not run, so the count is tested before the
    // first point is read.
    if (window.GetShape(shape) && shape.count() > 0) point = shape.item(0);
  }
  if (!point) return;
  box(k, 0)->setText(vb::cStr(point->x));
  box(k, 1)->setText(vb::cStr(point->y));
}

void ImgTransForm::confirm() {
  QStringList texts;
  for (const QLineEdit* box : mBoxes) texts << box->text();
  const std::optional<ImageTransformInput> input =
      ImageTransform::read(texts, mProjection->currentText(), mScale->text());
  // Input is checked before the wait cursor is set, so this way out has no cursor to restore.
  if (!input) {
    ui::notify(this, QStringLiteral("MSG_Transform_InputValidValue"), ui::MsgIcon::None);
    return;
  }
  // Override cursors are stacked, so each way out below must restore exactly once. The failure
  // branch does so before its message, which would otherwise appear under the wait cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ImageTransform::setUp(mProjectionObject, *input);  // a projection not set up makes the placing fail
  // Without a layer name nothing is placed, yet the steps after it still run and the dialog is
  // accepted.
  if (!mLayer.isEmpty()) {
    if (!ImageTransform::apply(mMap, mLayer, *input, mProjectionObject)) {
      QApplication::restoreOverrideCursor();
      ui::notify(this, QStringLiteral("MSG_Transform_Fail"), ui::MsgIcon::None);
      return;
    }
    // The map takes the image's projection; the layer took it with its placing.
    if (mHooks.setProjection) mHooks.setProjection(2, mProjectionObject.code());
  }
  QApplication::restoreOverrideCursor();
  for (const QString& name : mMap.names()) mMap.setVisible(name, true);
  // 1002 is the code of 等面积圆柱 in projections(). This call comes last, so the map ends in that
  // projection whichever one the image was placed with.
  if (mHooks.setProjection) mHooks.setProjection(1, 1002);
  if (mHooks.showWholeMap) mHooks.showWholeMap();
  accept();
}

}  // namespace mapwindow
