/*
 * Turns plain Return, Enter and Down presses into a Tab press by an event filter that belongs to
 * the widget and goes with it.
 */
#include "forms/frame/EnterAsTab.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

namespace {

class EnterAsTabFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool moveOn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down;
    // The keypad's Enter carries the keypad modifier, so that one is ignored; with Shift, Ctrl or
    // Alt the key keeps its usual effect.
    if (!moveOn || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    // The combo itself moves the focus, also when the key came to its line edit.
    QWidget* target = widget;
    if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget()); combo && combo->lineEdit() == widget)
      target = combo;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // The Tab passes through this same filter when the target is watched, and is let through
    // because it is none of the three keys.
    QApplication::sendEvent(target, &tab);
    // The original key is consumed, so the box does not act on it as well.
    return true;
  }
};

}  // namespace

namespace forms {

void installEnterAsTab(QWidget* widget) {
  auto* filter = new EnterAsTabFilter(widget);
  widget->installEventFilter(filter);
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
    combo->lineEdit()->installEventFilter(filter);
}

}  // namespace forms
