#include "forms/frame/BoxAccess.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>

QString boxText(const QWidget* box) {
  if (auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
  if (auto* multi = qobject_cast<const QPlainTextEdit*>(box)) return multi->toPlainText();
  if (auto* combo = qobject_cast<const QComboBox*>(box))
    return combo->isEditable() ? combo->currentText() : combo->currentIndex() >= 0 ? combo->currentText() : QString();
  if (auto* label = qobject_cast<const QLabel*>(box)) return label->text();
  return {};
}

void setBoxText(QWidget* box, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    line->setText(text);
    line->setCursorPosition(0);
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(box)) {
    multi->setPlainText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(box)) {
    if (combo->isEditable()) {
      combo->setCurrentIndex(-1);
      combo->setEditText(text);
      combo->lineEdit()->setCursorPosition(0);
    } else {
      combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    }
  } else if (auto* label = qobject_cast<QLabel*>(box)) {
    label->setText(text);
  }
}

void showTextStarts(QWidget* container) {
  for (QLineEdit* line : container->findChildren<QLineEdit*>()) line->setCursorPosition(0);
}

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, &MultiLineBox::enforceLimit);
}

void MultiLineBox::setMaxLength(int length) {
  mMaxLength = length;
  enforceLimit();
}

void MultiLineBox::enforceLimit() {
  if (mCutting || mMaxLength <= 0) return;
  const QString text = toPlainText();
  if (text.size() <= mMaxLength) return;
  mCutting = true;
  const int caret = textCursor().position();
  setPlainText(text.left(mMaxLength));
  QTextCursor cursor = textCursor();
  cursor.setPosition(std::min(caret, mMaxLength));
  setTextCursor(cursor);
  mCutting = false;
}
