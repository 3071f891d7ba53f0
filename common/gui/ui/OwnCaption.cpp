/*
 * Takes the system's frame off a window and paints a border, a caption strip and, if asked for, a
 * close box instead. Both entry points go through frameWindow, which sets the flags and adds a
 * CaptionFrame as a child of the window. Each then makes room for it: drawOwnCaption raises the
 * layout margins alone, drawFixedBorder also grows the window. From then on an event filter on the
 * window tells the frame of resizing, title changes and activation.
 */
#include "common/gui/ui/OwnCaption.h"

#include <qdrawutil.h>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

// The close box: a raised button face with a dark cross, legible on the caption whether or not the
// pointer is over it, as the classic caption buttons are.
class CloseBox : public QToolButton {
 public:
  explicit CloseBox(QWidget* caption) : QToolButton(caption) {
    setObjectName(QStringLiteral("OwnCaptionClose"));
    // A click on the box leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("关闭"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect face = rect();
    const bool down = isDown();
    qDrawWinButton(&painter, face, palette(), down);
    // A face 18 pixels wide gives an inset of 4 and, below, a pen 2.25 wide; the minimums keep the
    // cross readable on a small box.
    const int inset = std::max(3, face.width() / 4);
    QRect cross = face.adjusted(inset, inset, -inset, -inset);
    if (down) cross.translate(1, 1);
    QPen pen(palette().color(QPalette::Active, QPalette::ButtonText));
    pen.setWidthF(std::max(1.5, face.width() / 8.0));
    pen.setCapStyle(Qt::SquareCap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
  }
};

// The border and the caption strip, behind the dialog's widgets over its whole area.
class CaptionFrame : public QFrame {
 public:
  CaptionFrame(QWidget* window, bool movable, bool closeBox) : QFrame(window), mMovable(movable) {
    setObjectName(QStringLiteral("OwnCaption"));
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    window->installEventFilter(this);
    // A new child lies on top of its siblings and would cover the widgets already there.
    lower();
    if (closeBox) {
      mClose = new CloseBox(this);
      // The click goes through close, so the window's closeEvent can still refuse it.
      connect(mClose, &QToolButton::clicked, window, &QWidget::close);
    }
  }

  /// The caption's colours: the selection colours of the window's palette while the window is the
  /// active one, the greys of an inactive caption otherwise, so that a dialog under another reads as
  /// the one not being worked in.
  static QColor stripColour(const QPalette& palette, bool active) {
    return active ? palette.color(QPalette::Active, QPalette::Highlight)
                  : palette.color(QPalette::Active, QPalette::Mid);
  }
  static QColor titleColour(const QPalette& palette, bool active) {
    return active ? palette.color(QPalette::Active, QPalette::HighlightedText)
                  : palette.color(QPalette::Active, QPalette::Light);
  }

  int captionHeight() const { return fontMetrics().height() + 6; }
  QRect captionRect() const {
    const int border = frameWidth();
    return {border, border, width() - 2 * border, captionHeight()};
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget()) {
      // The frame is in no layout, so it has to copy the window's size itself.
      if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
      if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ActivationChange) update();
    }
    return QFrame::eventFilter(watched, event);
  }

  void resizeEvent(QResizeEvent* event) override {
    QFrame::resizeEvent(event);
    if (!mClose) return;
    const QRect caption = captionRect();
    // With a font height of 16 the caption is 22 high and the box 18 square, 2 pixels clear above
    // and below.
    const int side = caption.height() - 4;
    mClose->setGeometry(caption.right() - side - 2, caption.top() + 2, side, side);
  }

  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect caption = captionRect();
    const bool active = window()->isActiveWindow();
    painter.fillRect(caption, stripColour(palette(), active));
    painter.setPen(titleColour(palette(), active));
    // The right inset grows by the caption's height when there is a close box, so a long title is
    // elided before it reaches the box.
    const QRect text = caption.adjusted(6, 0, mClose ? -6 - caption.height() : -6, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(parentWidget()->windowTitle(), Qt::ElideRight, text.width()));
  }

  void mousePressEvent(QMouseEvent* event) override {
    // The window system carries out the move. Without a native window, or when it declines, the
    // press is passed on.
    QWindow* handle = window()->windowHandle();
    if (mMovable && event->button() == Qt::LeftButton && captionRect().contains(event->position().toPoint()) &&
        handle && handle->startSystemMove()) {
      event->accept();
      return;
    }
    event->ignore();  // the dialog handles it as its own
  }

 private:
  bool mMovable;
  CloseBox* mClose = nullptr;
};

CaptionFrame* frameWindow(QWidget* window, bool movable, bool closeBox) {
  // Only the window type is kept of the earlier flags. Changing flags hides a window already
  // shown, so it has to be shown again afterwards.
  window->setWindowFlags(window->windowType() | Qt::FramelessWindowHint);
  return new CaptionFrame(window, movable, closeBox);
}

}  // namespace

namespace ui {

void drawOwnCaption(QDialog* dialog, bool movable) {
  auto* frame = frameWindow(dialog, movable, false);
  if (QLayout* layout = dialog->layout()) {
    const QMargins margins = layout->contentsMargins();
    const int border = frame->frameWidth();
    layout->setContentsMargins(margins.left() + border, margins.top() + border + frame->captionHeight(),
                               margins.right() + border, margins.bottom() + border);
  }
  frame->setGeometry(dialog->rect());
}

void drawFixedBorder(QWidget* window, bool closeBox) {
  // Equal limits mean a fixed size; resize alone would then be held to the old maximum.
  const bool fixed = window->minimumSize() == window->maximumSize();
  const QRect before = window->geometry();
  // Set when the window was given a position; one without is left to be placed when it is shown.
  const bool placed = window->testAttribute(Qt::WA_Moved);
  auto* frame = frameWindow(window, true, closeBox);
  const int border = frame->frameWidth();
  const QMargins added(border, border + frame->captionHeight(), border, border);
  if (QLayout* layout = window->layout()) {
    layout->setContentsMargins(layout->contentsMargins() + added);
  } else {
    // Without a layout the children are shifted by hand. Child windows are left out, as their
    // positions are not relative to this window's area.
    for (QObject* object : window->children())
      if (auto* child = qobject_cast<QWidget*>(object); child && child != frame && !child->isWindow())
        child->move(child->pos() + QPoint(added.left(), added.top()));
  }
  const QSize grown = before.size().grownBy(added);
  if (fixed)
    window->setFixedSize(grown);
  else
    window->resize(grown);
  // Keeps the centre: with a border of 2 and a caption of 22, a window of 300 by 200 at (100, 100)
  // becomes 304 by 226 at (98, 87).
  if (placed) window->move(before.center() - QRect(QPoint(), grown).center());
  frame->setGeometry(window->rect());
}

}  // namespace ui
