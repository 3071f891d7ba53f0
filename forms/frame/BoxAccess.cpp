/*
 * Reads and writes the text of form boxes by testing the widget's Qt class at run time, so callers
 * need not know which kind they hold. Two facts travel with a box as dynamic properties: the
 * typing limit a line edit was given and the whole date behind a shortened display. showDate and
 * copyBox write through setBoxText, which forgets the kept date, so they store the date after it.
 * MultiLineBox keeps its own limit in members instead.
 */
#include "forms/frame/BoxAccess.h"

#include "common/core/runtime/VbFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTextCursor>
#include <algorithm>

namespace forms {

QString boxText(const QWidget* box) {
  if (auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
  if (auto* multi = qobject_cast<const QPlainTextEdit*>(box)) return multi->toPlainText();
  if (auto* combo = qobject_cast<const QComboBox*>(box))
    return combo->isEditable() ? combo->currentText() : combo->currentIndex() >= 0 ? combo->currentText() : QString();
  if (auto* label = qobject_cast<const QLabel*>(box)) return label->text();
  return {};
}
}  // namespace forms

namespace {

const char* const kTypingLimit = "typingLimit";
// The whole date a box shows in part, and the text it was shown as.
const char* const kWholeDate = "wholeDate";
const char* const kWholeDateShown = "wholeDateShown";

// The whole date a box keeps while it shows the text it was shown as; invalid otherwise.
QDate keptDate(const QWidget* box) {
  // No signal tells that the user edited the box; the text is compared instead. With 17 March 2005
  // shown as "2005/03", changing it to "2005/04" makes the date count as lost, and typing
  // "2005/03" again brings the 17th back.
  const QVariant whole = box->property(kWholeDate);
  if (!whole.isValid() || box->property(kWholeDateShown).toString() != forms::boxText(box)) return {};
  return whole.toDate();
}

// Call it only once the new text stands in the box, since it records that text as the one
// belonging to the date.
void keepDate(QWidget* box, const QDate& date) {
  box->setProperty(kWholeDate, date);
  box->setProperty(kWholeDateShown, forms::boxText(box));
}

// A single-line box's limit on typing: the length it was given, kept apart from the QLineEdit's own
// limit, which is raised while a longer text set by the program stands in the box.
int typingLimit(QLineEdit* line) {
  // The first call takes the limit from the line edit and connects the handler; later calls return
  // the stored number, so the handler is connected once. A limit must therefore be set on the line
  // edit before the first setBoxText.
  const QVariant kept = line->property(kTypingLimit);
  if (kept.isValid()) return kept.toInt();
  const int limit = line->maxLength();
  line->setProperty(kTypingLimit, limit);
  // Typing never lets the text grow past the limit; any shorter text lowers the raised limit again.
  QObject::connect(line, &QLineEdit::textChanged, line, [line] {
    // With a limit of 10 and a set text of 14 characters the maximum is 14; deleting down to 12
    // makes it 12, and at 8 it is back at 10.
    line->setMaxLength(std::max(line->property(kTypingLimit).toInt(), int(line->text().size())));
  });
  return limit;
}

void showWhole(QLineEdit* line, const QString& text) {
  const int limit = typingLimit(line);
  // The maximum is raised before the text goes in, because QLineEdit cuts a set text at its
  // maximum length.
  line->setMaxLength(std::max(limit, int(text.size())));
  line->setText(text);
}

}  // namespace

namespace forms {

void setBoxText(QWidget* box, const QString& text) {
  // Needed even when the same text is written again: keptDate compares texts only and would go on
  // returning the old day.
  box->setProperty(kWholeDate, QVariant());
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    showWhole(line, text);
    line->setCursorPosition(0);
  } else if (auto* multi = qobject_cast<MultiLineBox*>(box)) {
    // This class is tested before its base QPlainTextEdit; through the base branch enforceLimit
    // would cut a long stored text.
    multi->setText(text);
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(box)) {
    multi->setPlainText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(box)) {
    if (combo->isEditable()) {
      // Dropping the chosen entry also clears the edit text, so it has to come before setEditText.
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

void showDate(QWidget* box, const QDate& date, QStringView mask) {
  setBoxText(box, date.isValid() ? vb::format(date, mask) : QString());
  if (date.isValid()) keepDate(box, date);
}

QString boxDateText(const QWidget* box) {
  const QDate whole = keptDate(box);
  return whole.isValid() ? vb::format(whole, u"yyyy/mm/dd") : boxText(box);
}

void copyBox(const QWidget* from, QWidget* to) {
  // The date is read before the write, so a box copied onto itself keeps it as well.
  const QDate whole = keptDate(from);
  setBoxText(to, boxText(from));
  if (whole.isValid()) keepDate(to, whole);
}

QString boxName(const QString& array, int index) {
  return QStringLiteral("%1(%2)").arg(array).arg(index);
}

void lockBox(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) line->setReadOnly(true);
  if (auto* multi = qobject_cast<QPlainTextEdit*>(box)) multi->setReadOnly(true);
  box->setFocusPolicy(Qt::NoFocus);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  box->setPalette(palette);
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
  // A limit given after a longer text is already in place must not cut that text at the next
  // keystroke.
  mAllowed = std::max(length, int(toPlainText().size()));
}

void MultiLineBox::setText(const QString& text) {
  mAllowed = std::max(mMaxLength, int(text.size()));
  mCutting = true;  // a text set by the program is shown whole
  setPlainText(text);
  mCutting = false;
}

// Runs after each text change and lets the allowed length shrink with the text, never below the
// limit. With a limit of 10 and a set text of 14, deleting to 12 lowers it to 12, and a 13th
// character is then cut off.
void MultiLineBox::enforceLimit() {
  if (mCutting || mMaxLength <= 0) return;
  const QString text = toPlainText();
  if (text.size() <= mAllowed) {
    mAllowed = std::max(mMaxLength, int(text.size()));
    return;
  }
  // setPlainText emits textChanged again; the flag makes that nested call return at once.
  mCutting = true;
  const int caret = textCursor().position();
  setPlainText(text.left(mAllowed));
  QTextCursor cursor = textCursor();
  // setPlainText puts the caret at the start, so the old position is restored, held within the
  // shortened text.
  cursor.setPosition(std::min(caret, mAllowed));
  setTextCursor(cursor);
  mCutting = false;
}

void onBoxTextChange(QWidget* box, QObject* receiver, const std::function<void()>& handler) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) QObject::connect(line, &QLineEdit::textChanged, receiver, handler);
  if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
    QObject::connect(multi, &QPlainTextEdit::textChanged, receiver, handler);
}

}  // namespace forms
