#include "common/gui/ui/OwnCaption.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace {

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
    lower();
    if (closeBox) {
      mClose = new QToolButton(this);
      mClose->setObjectName(QStringLiteral("OwnCaptionClose"));
      mClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
      mClose->setAutoRaise(true);
      mClose->setFocusPolicy(Qt::NoFocus);
      mClose->setToolTip(QStringLiteral("关闭"));
      connect(mClose, &QToolButton::clicked, window, &QWidget::close);
    }
  }

  int captionHeight() const { return fontMetrics().height() + 6; }
  QRect captionRect() const {
    const int border = frameWidth();
    return {border, border, width() - 2 * border, captionHeight()};
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget()) {
      if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
      if (event->type() == QEvent::WindowTitleChange) update();
    }
    return QFrame::eventFilter(watched, event);
  }

  void resizeEvent(QResizeEvent* event) override {
    QFrame::resizeEvent(event);
    if (!mClose) return;
    const QRect caption = captionRect();
    const int side = caption.height() - 4;
    mClose->setGeometry(caption.right() - side - 2, caption.top() + 2, side, side);
  }

  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect caption = captionRect();
    painter.fillRect(caption, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    const QRect text = caption.adjusted(6, 0, mClose ? -6 - caption.height() : -6, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(parentWidget()->windowTitle(), Qt::ElideRight, text.width()));
  }

  void mousePressEvent(QMouseEvent* event) override {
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
  QToolButton* mClose = nullptr;
};

CaptionFrame* frameWindow(QWidget* window, bool movable, bool closeBox) {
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
  const bool fixed = window->minimumSize() == window->maximumSize();
  const QRect before = window->geometry();
  const bool placed = window->testAttribute(Qt::WA_Moved);
  auto* frame = frameWindow(window, true, closeBox);
  const int border = frame->frameWidth();
  const QMargins added(border, border + frame->captionHeight(), border, border);
  if (QLayout* layout = window->layout()) {
    layout->setContentsMargins(layout->contentsMargins() + added);
  } else {
    for (QObject* object : window->children())
      if (auto* child = qobject_cast<QWidget*>(object); child && child != frame && !child->isWindow())
        child->move(child->pos() + QPoint(added.left(), added.top()));
  }
  const QSize grown = before.size().grownBy(added);
  if (fixed)
    window->setFixedSize(grown);
  else
    window->resize(grown);
  if (placed) window->move(before.center() - QRect(QPoint(), grown).center());
  frame->setGeometry(window->rect());
}

}  // namespace ui
