/*
 * Builds one of three information windows from its kind: captions, column layout and the presence
 * of the coordinate button all depend on it. The caller fills the labels, may set the action of
 * the button, and then calls showAtPlace, which measures the window before it positions it.
 */
#include "veltrane/map/InfoPopup.h"

#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/ScreenPlace.h"
#include "common/gui/ui/Twips.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace mapwindow {

InfoPopup::InfoPopup(PopupKind kind, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), mKind(kind) {
  // The names are picked by the numeric value of the kind, so their order must match the order of
  // PopupKind.
  static const char* const kNames[] = {"frmQueryLJS", "hd_info", "gj_info"};
  setObjectName(QString::fromLatin1(kNames[int(kind)]));
  setWindowTitle(popupTitle(kind));
  setModal(false);
  ui::HelpWindow::setContext(this, kHelpContext);
  auto* grid = new QGridLayout(this);
  grid->setSizeConstraint(QLayout::SetFixedSize);  // a fixed window: no resize border
  const QStringList captions = popupCaptions(kind);
  const bool twoColumns = kind != PopupKind::Planning;
  for (int i = 0; i < captions.size(); ++i) {
    auto* value = new QLabel(this);
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    value->setWordWrap(kind == PopupKind::Planning && i == 2);
    value->setMinimumWidth(ui::twipsToPixels(twoColumns ? 1300 : 3000));
    txtfield << value;
    // With two columns, caption and value take two grid cells each: i = 3 goes to row 1, caption
    // in column 2 and value in column 3. With one column it goes to row 3.
    const int row = twoColumns ? i / 2 : i;
    const int column = twoColumns ? (i % 2) * 2 : 0;
    grid->addWidget(new QLabel(captions[i], this), row, column);
    grid->addWidget(value, row, column + 1);
  }
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
  // The planning window ends here without a button, so Command1 stays null and setShowCoordinates
  // has to test it.
  if (kind == PopupKind::Planning) return;
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  // rowCount() is asked anew for the line and for the button, so each lands on the next free row
  // whatever the number of captions.
  grid->addWidget(line, grid->rowCount(), 0, 1, 4);
  Command1 = new QPushButton(QStringLiteral("矿区坐标"), this);
  Command1->setEnabled(false);
  grid->addWidget(Command1, grid->rowCount(), 3);
  connect(Command1, &QPushButton::clicked, this, [this] {
    if (mShowCoordinates) mShowCoordinates();
  });
}

void InfoPopup::fill(const QStringList& values) {
  // The loop runs over the labels: value(i) gives an empty string past the end of a short list,
  // and surplus values are ignored.
  for (int i = 0; i < txtfield.size(); ++i) txtfield[i]->setText(values.value(i));
}

QString InfoPopup::value(int index) const {
  return index >= 0 && index < txtfield.size() ? txtfield[index]->text() : QString();
}

void InfoPopup::setShowCoordinates(std::function<void()> show) {
  mShowCoordinates = std::move(show);
  if (Command1) Command1->setEnabled(bool(mShowCoordinates));
}

void InfoPopup::showAtPlace(const QRect& keepClear) {
  // The size must be settled first, because the position is worked out from the height including
  // the window frame.
  adjustSize();
  const QRect area = ui::freeScreenArea(this);
  const QSize outer = size().grownBy(ui::windowFrameMargins(this, parentWidget()));
  int bottom = area.bottom() - ui::twipsToPixels(400);
  if (keepClear.isValid() && bottom >= keepClear.top()) bottom = keepClear.top() - 1;
  // QRect's bottom is the last pixel inside, hence the + 1: a bottom of 699 and a height of 200
  // give a top of 500. The maximum keeps the top edge on the screen when the window is too tall
  // for the room left.
  const int top = std::max(area.top(), bottom - outer.height() + 1);
  move(area.left(), top);
  show();
  raise();
  activateWindow();
}

}  // namespace mapwindow
