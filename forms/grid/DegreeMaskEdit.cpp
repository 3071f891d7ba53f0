#include "forms/grid/DegreeMaskEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

using namespace coords::grid;

namespace forms {

DegreeMaskEdit::DegreeMaskEdit(QWidget* parent) : QLineEdit(parent) {
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  setDragEnabled(false);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setMaskKind(DegreeMaskKind::Longitude);
}

void DegreeMaskEdit::setMaskKind(DegreeMaskKind kind) {
  mKind = kind;
  setMaskedText(emptyDegreeMask(kind));
}

bool DegreeMaskEdit::setMaskedText(const QString& text, int caret) {
  const bool fits = fitsDegreeMask(text, mKind);
  setText(fits ? text : emptyDegreeMask(mKind));
  setCursorPosition(fits ? caret : 0);
  return fits;
}

MaskState DegreeMaskEdit::state() const {
  return {text(), hasSelectedText() ? int(selectionStart()) : int(cursorPosition())};
}

void DegreeMaskEdit::apply(const std::optional<MaskState>& next) {
  if (!next) return;
  setText(next->text);
  setCursorPosition(next->caret);
}

void DegreeMaskEdit::typeText(const QString& text) {
  for (const QChar c : text) {
    const std::optional<MaskState> next = typeIntoMask(state(), selectionSize(), c, mKind);
    if (!next) return;
    apply(next);
  }
}

void DegreeMaskEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (key == Qt::Key_Period && !ctrl) return apply(degreeDotKey({text(), int(cursorPosition())}));
  if (key == Qt::Key_Backspace) return apply(backspaceInMask(state(), selectionSize(), mKind));
  if (key == Qt::Key_Delete) return apply(deleteInMask(state(), selectionSize(), mKind));
  if (event->matches(QKeySequence::Paste)) return typeText(QGuiApplication::clipboard()->text());
  if (event->matches(QKeySequence::Cut)) {
    copy();
    return apply(deleteInMask(state(), selectionSize(), mKind));
  }
  const bool moveOrCopy = event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) ||
                          key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
  if (moveOrCopy) return QLineEdit::keyPressEvent(event);
  if (!ctrl && !event->text().isEmpty()) typeText(event->text().left(1));
}

void DegreeMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
  event->accept();
}

}  // namespace forms
