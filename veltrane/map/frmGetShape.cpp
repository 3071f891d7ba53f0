/*
 * Captures a point, a line or a rectangle on a map that the window opens for itself. Init only
 * stores the library handle, map name, projection and kind, so it must run before the window is
 * shown; the first show then leads to activate, which opens the map and starts the capture. A
 * point needs two clicks, one that zooms in (onPressed) and one that takes it (onPicked), while
 * lines and rectangles are left to the canvas's trackShape. Whatever was captured waits in mResult
 * for GetShape.
 */
#include "veltrane/map/frmGetShape.h"

#include "veltrane/map/ScrollMap.h"

#include "common/core/runtime/VbFormat.h"
#include "common/gui/ui/HelpWindow.h"
#include "mapengine/MapLibrary.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace mapwindow {

namespace {

const QString kTitle = QStringLiteral("鼠标采集数据窗口");

}  // namespace

frmGetShape::frmGetShape(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("frmGetShape"));
  setWindowTitle(kTitle);
  ui::HelpWindow::setContext(this, kHelpContext);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  oCompoundMap = new mapcanvas::MapCanvas(this);
  layout->addWidget(oCompoundMap, 1);
  lblMessage = new QLabel(QStringLiteral("按F1获得帮助"), this);
  lblMessage->setContentsMargins(6, 2, 6, 2);
  layout->addWidget(lblMessage);
  resize(640, 480);
  connect(oCompoundMap, &mapcanvas::MapCanvas::keyPressed, this, &frmGetShape::onKey);
  connect(oCompoundMap, &mapcanvas::MapCanvas::mouseMoved, this, [this](int, const QPoint& at) { onMoved(at); });
  connect(oCompoundMap, &mapcanvas::MapCanvas::mousePressed, this, [this](int, const QPoint& at) { onPressed(at); });
  // The point is taken by a click of either button (the prompt names the right one).
  connect(oCompoundMap, &mapcanvas::MapCanvas::picked, this, [this](int, const QPoint& at) { onPicked(at); });
  // If one right click is reported both here and through picked, mDone, set by the first, makes
  // onPicked ignore the second.
  connect(oCompoundMap, &mapcanvas::MapCanvas::mouseReleased, this, [this](int button, const QPoint& at) {
    if (button == Qt::RightButton) onPicked(at);
  });
  // Covers every way the dialog can finish, Escape included, so that a late mouse signal takes no
  // point.
  connect(this, &QDialog::finished, this, [this] { mDone = true; });
}

bool frmGetShape::Init(const mapcanvas::MapCanvas& source, int type) {
  // The values are copied and the source control is not kept. Its compound map is used without a
  // test, so it must be set.
  mLibraryHandle = source.compoundMap()->libraryHandle();
  mMapName = source.compoundMap()->name();
  mProjectionMode = source.projectionMode();
  mProjectionCode = source.projectionCode();
  nType = type;
  return true;
}

bool frmGetShape::GetShape(mapengine::PointList& oShape) const {
  // Without a capture oShape is left as the caller passed it.
  if (!mResult) return false;
  oShape = *mResult;
  return true;
}

QString frmGetShape::prompt() const {
  return lblMessage->text();
}

void frmGetShape::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The zero timer runs activate from the event loop, after this show event has been handled, so a
  // failed opening can reject the dialog cleanly.
  if (!mActivated) QTimer::singleShot(0, this, &frmGetShape::activate);
}

void frmGetShape::activate() {
  // Two shows before the timer fires would queue two calls. The flag is never reset, so one window
  // serves one capture.
  if (mActivated) return;
  mActivated = true;
  mResult.reset();
  // The handle must be attached before the map can be opened by name. On failure mResult is empty
  // and GetShape returns false.
  if (!mMap.attach(mLibraryHandle) || !mMap.open(mMapName)) {
    reject();
    return;
  }
  oCompoundMap->setCompoundMap(&mMap);
  oCompoundMap->setProjection(mProjectionMode, mProjectionCode);
  oCompoundMap->showWholeMap();
  oCompoundMap->setFocus();
  lblMessage->clear();
  switch (nType) {
    case 1:
      mDone = mZoomed = false;
      lblMessage->setText(QStringLiteral("鼠标左键指定采点区域；+：放大、-：缩小；"));
      break;
    case 2:
    case 4:
      lblMessage->setText(nType == 2 ? QStringLiteral("[线]；+：放大、-：缩小、方向键：漫游、ESC：退出；")
                                     : QStringLiteral("[矩形]；+：放大、-：缩小、方向键：漫游、ESC：退出；"));
      // A broken-off track also ends in finish, and so in accept. The dialog's result code
      // therefore does not tell whether a shape exists; GetShape does.
      oCompoundMap->trackShape(nType, [this](bool finished, const mapengine::PointList& points) {
        if (finished) mResult = points;
        finish();
      });
      break;
    default:
      // An unknown kind closes the window at once, without a shape.
      finish();
  }
}

void frmGetShape::finish() {
  mDone = true;
  accept();
}

void frmGetShape::onPressed(const QPoint& at) {
  mZoomingClick = false;
  if (nType != 1 || mZoomed) return;
  const std::optional<mapengine::MapPoint> point = oCompoundMap->windowToMap(at);
  if (!point) return;
  // An eighth of the scale, so 80000 becomes 10000, with the clicked point as the new centre.
  oCompoundMap->setScaleAndCentre(oCompoundMap->scale() * 0.125, *point);
  oCompoundMap->refresh();
  mZoomed = true;
  mZoomingClick = true;
  lblMessage->setText(QStringLiteral("鼠标右键采点；+：放大、-：缩小、方向键：漫游、ESC：退出；"));
}

void frmGetShape::onPicked(const QPoint& at) {
  // exchange reads and clears the flag in one step: the first pick after the zooming press is
  // swallowed, and a later click can take the point.
  if (std::exchange(mZoomingClick, false) || nType != 1 || !mZoomed || mDone) return;
  const std::optional<mapengine::MapPoint> point = oCompoundMap->windowToMap(at);
  if (!point) return;
  mResult = mapengine::PointList{*point};
  finish();
}

void frmGetShape::onMoved(const QPoint& at) {
  const std::optional<mapengine::MapPoint> point = oCompoundMap->windowToMap(at);
  if (!point) return;
  // Code 0 means plane coordinates, shown in metres with two decimals; otherwise degrees with
  // seven. Where the mouse has no map position, the caption keeps its last text.
  if (oCompoundMap->projectionCode() != 0)
    setWindowTitle(kTitle + QStringLiteral("(经度：") + vb::format(point->x, u"####0.0000000") +
                   QStringLiteral(",纬度：") + vb::format(point->y, u"####0.0000000") + QStringLiteral(")"));
  else
    setWindowTitle(kTitle + QStringLiteral("(横坐标：") + vb::format(point->x, u"####0.00") +
                   QStringLiteral("米,纵坐标：") + vb::format(point->y, u"####0.00") + QStringLiteral("米)"));
}

void frmGetShape::onKey(int key, int modifiers) {
  // Plus and minus zoom only from the numeric keypad; the same signs on the main keys do nothing.
  const bool keypad = modifiers & Qt::KeypadModifier;
  switch (key) {
    case Qt::Key_Escape:
      reject();
      return;
    case Qt::Key_W:
      oCompoundMap->showWholeMap();
      return;
    case Qt::Key_Up:
      ScrollMap(1);
      return;
    case Qt::Key_Down:
      ScrollMap(2);
      return;
    case Qt::Key_Right:
      ScrollMap(3);
      return;
    case Qt::Key_Left:
      ScrollMap(4);
      return;
    case Qt::Key_PageUp:
      ScrollMap(5);
      return;
    case Qt::Key_Home:
      ScrollMap(6);
      return;
    case Qt::Key_PageDown:
      ScrollMap(7);
      return;
    case Qt::Key_End:
      ScrollMap(8);
      return;
    case Qt::Key_Plus:
      if (keypad) ScrollMap(9);
      return;
    case Qt::Key_Minus:
      if (keypad) ScrollMap(10);
      return;
    default:
      return;
  }
}

void frmGetShape::ScrollMap(int nDir, double fProportion) {
  const std::optional<ScrollStep> step =
      mapwindow::ScrollMap(nDir, fProportion, oCompoundMap->visibleExtent(), oCompoundMap->centre(),
                           oCompoundMap->scale(), oCompoundMap->fullExtent(), oCompoundMap->projectionCode());
  if (!step) return;
  oCompoundMap->setScaleAndCentre(step->scale, step->centre);
  oCompoundMap->refresh();
}

}  // namespace mapwindow
