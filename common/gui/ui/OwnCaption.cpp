#include "common/gui/ui/OwnCaption.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// The border and the caption strip, behind the dialog's widgets over its whole area.
class CaptionFrame : public QFrame {
 public:
  CaptionFrame(QDialog* dialog, bool movable) : QFrame(dialog), mMovable(movable) {
    setObjectName(QStringLiteral("OwnCaption"));
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    dialog->installEventFilter(this);
    lower();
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

  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect caption = captionRect();
    painter.fillRect(caption, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    const QRect text = caption.adjusted(6, 0, -6, 0);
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
};

}  // namespace

namespace ui {

void drawOwnCaption(QDialog* dialog, bool movable) {
  dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  auto* frame = new CaptionFrame(dialog, movable);
  if (QLayout* layout = dialog->layout()) {
    const QMargins margins = layout->contentsMargins();
    const int border = frame->frameWidth();
    layout->setContentsMargins(margins.left() + border, margins.top() + border + frame->captionHeight(),
                               margins.right() + border, margins.bottom() + border);
  }
  frame->setGeometry(dialog->rect());
}

}  // namespace ui
