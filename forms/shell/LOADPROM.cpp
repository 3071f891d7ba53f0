/*
 * Shows a small box with four pictures stacked in one place, of which a timer makes one visible at
 * a time, and sets a busy pointer for the whole program. The constructor does everything up to the
 * first painting, so a caller that then blocks still has a visible box. unload, called directly or
 * by the destructor, undoes this once.
 */
#include "forms/shell/LOADPROM.h"

#include "common/gui/ui/Twips.h"
#include "forms/shell/ShellPictures.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace forms {

// Qt keeps override cursors on a stack, so a single restore would only uncover the one beneath;
// the loop empties the stack, entries set by other code included.
void restoreDefaultPointer() {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

LOADPROM::LOADPROM(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      mTimer(new QTimer(this)) {
  setWindowTitle(QStringLiteral("加载..."));
  setFixedSize(ui::twipsToPixels(3750), ui::twipsToPixels(765));
  setAutoFillBackground(true);
  QPalette background = palette();
  background.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
  setPalette(background);

  for (int i = 0; i < 4; ++i) {
    mImage[i] = new QLabel(this);
    mImage[i]->setScaledContents(true);
    mImage[i]->setPixmap(shellPicture(QStringLiteral("loading%1.png").arg(i)));
    mImage[i]->setGeometry(ui::twipsToPixels(250), ui::twipsToPixels(180), ui::twipsToPixels(420),
                           ui::twipsToPixels(420));
    mImage[i]->setVisible(i == 0);
  }
  auto* text = mLabel = new QLabel(QStringLiteral("正在加载进程,请等候..."), this);
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(10.5);
  text->setFont(font);
  QPalette ink = text->palette();
  ink.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
  text->setPalette(ink);
  text->setGeometry(ui::twipsToPixels(900), ui::twipsToPixels(180), ui::twipsToPixels(2800), ui::twipsToPixels(420));

  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  connect(mTimer, &QTimer::timeout, this, &LOADPROM::tick);
  mTimer->start(100);
  show();
  // show() alone leaves the painting to the event loop; repaint() draws now, before the caller's
  // long step starts.
  repaint();
}

void LOADPROM::setText(const QString& text) {
  mLabel->setText(text);
  repaint();
}

LOADPROM::~LOADPROM() {
  unload();
}

void LOADPROM::unload() {
  // The destructor comes here again after an explicit unload; without the flag that second run
  // would remove override cursors set in the meantime.
  if (mUnloaded) return;
  mUnloaded = true;
  restoreDefaultPointer();
  mTimer->stop();
  hide();
}

// isHidden reads each label's own flag, so the answer holds even while the box itself is hidden;
// -1 means that no frame is marked visible.
int LOADPROM::visibleFrame() const {
  for (int i = 0; i < 4; ++i)
    if (!mImage[i]->isHidden()) return i;
  return -1;
}

void LOADPROM::tick() {
  for (int i = 0; i < 4; ++i) mImage[i]->setVisible(i == mFrame);
  // A tick that shows frame 3 leaves 0 here, so the animation starts over.
  mFrame = (mFrame + 1) % 4;
}

}  // namespace forms
