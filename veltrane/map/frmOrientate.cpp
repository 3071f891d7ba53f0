/*
 * Finds an entity by layer and name and brings it into view on the map canvas. One window serves
 * two modes, places and mining rights; setRightMode switches the labels and layer choices, and the
 * frame's title records the mode. locate() checks the input, runs the lookup for the mode and
 * answers a failure or a miss with a message and a hit by closing the window. Both lookups end in
 * showFound, which moves the view and marks the entity.
 */
#include "veltrane/map/frmOrientate.h"

#include "common/core/db/DbErrorText.h"
#include "veltrane/map/FocusView.h"
#include "veltrane/map/Locator.h"
#include "veltrane/map/MapWindowAccess.h"

#include "common/core/ui/MessageService.h"
#include "mapcanvas/MapCanvas.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/session/AppState.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mapwindow {

frmOrientate::frmOrientate(MapWindowAccess& map, session::AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), mMap(map), mState(state) {
  setObjectName(QStringLiteral("frmOrientate"));
  setWindowTitle(QStringLiteral("定位"));
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed window: no resize border
  auto* modes = new QHBoxLayout;
  Option1[0] = new QRadioButton(QStringLiteral("地理位置定位"), this);
  Option1[1] = new QRadioButton(QStringLiteral("矿业权项目定位"), this);
  Option1[0]->setChecked(true);
  modes->addWidget(Option1[0]);
  modes->addWidget(Option1[1]);
  layout->addLayout(modes);
  Frame1 = new QGroupBox(this);
  auto* grid = new QGridLayout(Frame1);
  Label1 = new QLabel(Frame1);
  Combo1 = new QComboBox(Frame1);
  Combo1->setEditable(true);
  Label2 = new QLabel(Frame1);
  Text1 = new QLineEdit(Frame1);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Combo1, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Text1, 1, 1);
  layout->addWidget(Frame1);
  auto* buttons = new QHBoxLayout;
  auto* locateButton = new QPushButton(QStringLiteral("定位"), this);
  auto* exitButton = new QPushButton(QStringLiteral("退出"), this);
  // Qt makes push buttons in a dialog auto-default, so Enter would press one of them; the key is
  // left to the event filter on Text1.
  locateButton->setAutoDefault(false);
  exitButton->setAutoDefault(false);
  buttons->addWidget(locateButton);
  buttons->addWidget(exitButton);
  layout->addLayout(buttons);
  // Fills the layer box. The label and tip texts set next replace the ones this call wrote, so the
  // order decides what the window shows when it opens.
  setRightMode(false);
  Label1->setText(QStringLiteral("行政区选择："));
  Label2->setText(QStringLiteral("地理名称："));
  Text1->setToolTip(QStringLiteral("请输入行政区名称"));
  Text1->installEventFilter(this);
  // setChecked does not emit clicked, so the call inside setRightMode does not come back through
  // these connections.
  connect(Option1[0], &QRadioButton::clicked, this, [this] { setRightMode(false); });
  connect(Option1[1], &QRadioButton::clicked, this, [this] { setRightMode(true); });
  // activated reports a choice by the user and not a change by code, so refilling the box does not
  // run layerChosen.
  connect(Combo1, &QComboBox::activated, this, [this](int) { layerChosen(); });
  connect(locateButton, &QPushButton::clicked, this, [this] { locate(false); });
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks the radio button as well, so that a call from outside leaves the window consistent. The
// layer box gets the mode's own layers, and the typed name is dropped.
void frmOrientate::setRightMode(bool right) {
  Option1[right ? 1 : 0]->setChecked(true);
  Frame1->setTitle(right ? QStringLiteral("矿权定位") : QStringLiteral("地理定位"));
  Label1->setText(right ? QStringLiteral("矿权类型选择") : QStringLiteral("行政区选择"));
  Label2->setText(right ? QStringLiteral("矿山名称") : QStringLiteral("地理名称"));
  Combo1->clear();
  Combo1->addItems(right ? Locator::rightLayers() : Locator::placeLayers());
  Combo1->setCurrentIndex(0);
  Text1->clear();
  Text1->setToolTip(QStringLiteral("请输入") + Label2->text());
}

// The literal must match the title set by setRightMode character for character; changing one alone
// would make both modes read as rights.
bool frmOrientate::isPlaceMode() const {
  return Frame1->title() == QStringLiteral("地理定位");
}

// A layer without a name column keeps the label as it was, and the tip follows whichever text
// results.
void frmOrientate::layerChosen() {
  const QString column = Locator::nameColumn(Combo1->currentText());
  if (!column.isEmpty()) Label2->setText(column);
  Text1->setToolTip(QStringLiteral("请输入") + Label2->text());
}

// The button ignores an empty name, while Enter lets it through to the lookup. The mode is read
// once, so the layer check, the lookup and the final message agree.
void frmOrientate::locate(bool fromEnter) {
  const QString name = Text1->text();
  if (name.isEmpty() && !fromEnter) return;
  const QString layer = Combo1->currentText();
  const bool place = isPlaceMode();
  // The box is editable: a layer that is not offered is refused rather than queried.
  if (!(place ? Locator::placeLayers() : Locator::rightLayers()).contains(layer)) {
    ui::information(this, QStringLiteral("请从列表中选择图层！"), QStringLiteral("提示"));
    return;
  }
  // The result has two levels: ok() tells whether the data could be read, and only then does the
  // value tell whether something was found.
  const auto found = place ? Locate_Place(layer, name) : Locate_Right(layer, name);
  if (!found.ok()) {
    ui::critical(this, db::errorText(found.error()));
    return;
  }
  // Only a hit closes the window; otherwise it stays open for another name.
  if (*found) {
    accept();
    return;
  }
  ui::information(this,
                  place ? QStringLiteral("底图上该地理位置不存在，请重新定位！")
                        : QStringLiteral("底图上该矿权不存在，请重新定位！"),
                  QStringLiteral("提示"));
}

// An id alone does not count as found: the spatial database must also hold a valid entity for it,
// otherwise the answer is false. 乡镇居民点 is shown as a point, other layers as areas.
db::ReadResult<bool> frmOrientate::Locate_Place(const QString& layer, const QString& name) {
  const auto found = Locator::findPlace(mMap.queryContext(), layer, name);
  if (!found.ok()) return found.error();
  const std::optional<qint64>& oid = *found;
  if (!oid || !mState.oSpaDB.entity(*oid).isValid()) return false;
  showFound(*oid, layer != QStringLiteral("乡镇居民点"));
  mMap.refresh();
  return true;
}

// Makes the same two checks as Locate_Place, but a right is framed as an area whatever its layer,
// and no map refresh follows.
db::ReadResult<bool> frmOrientate::Locate_Right(const QString& layer, const QString& name) {
  const auto found = Locator::findRight(mMap.queryContext(), layer, name);
  if (!found.ok()) return found.error();
  const std::optional<qint64>& oid = *found;
  if (!oid || !mState.oSpaDB.entity(*oid).isValid()) return false;
  showFound(*oid, true);
  return true;
}

// Both callers have already checked that the entity is valid. For an area the view is computed
// from its bounds, and centre and rectangle are also kept in the session state.
void frmOrientate::showFound(qint64 oid, bool areaFigure) {
  const mapengine::MapEntity entity = mState.oSpaDB.entity(oid);
  const mapengine::MapRect box = entity.bounds();
  mapcanvas::MapCanvas* canvas = mMap.canvas();
  if (areaFigure) {
    const FocusView focus = focusViewOf(box);
    mState.gFocusCenterX = focus.centerX;
    mState.gFocusCenterY = focus.centerY;
    mState.gFocusRect = focus.rect;
    canvas->setViewRect(focus.rect[0], focus.rect[1], focus.rect[2], focus.rect[3]);
  } else {
    // The box centre becomes the middle of a window 0.6 map units wide and high: a centre of (10,
    // 20) gives 9.7 to 10.3 by 19.7 to 20.3. The focus in the session state is left as it was.
    const mapengine::MapPoint at = box.centre();
    canvas->setViewRect(at.x - 0.3, at.y - 0.3, at.x + 0.3, at.y + 0.3);
  }
  canvas->highlight(mapengine::OidList{oid});
  canvas->setSelection(mapengine::OidList{oid});
}

// Key_Enter is the key on the number pad, so either Enter key starts the search. Returning true
// stops the event, so neither the line edit nor the dialog acts on it too.
bool frmOrientate::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      locate(true);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace mapwindow
