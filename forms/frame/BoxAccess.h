#pragma once
// The text of a box on a registration page, whatever kind of box it is: a single-line box
// (QLineEdit), a multi-line box (MultiLineBox), a combo box (its edit text, or its chosen entry for a
// list-only combo) or a label.

#include <QDate>
#include <QPlainTextEdit>
#include <QString>
#include <QStringView>
#include <functional>

class QWidget;

namespace forms {

/// The box's text; "" for a widget that holds none.
QString boxText(const QWidget* box);
/// Puts a text into the box, as a program writes it: the box's change handling runs. A text longer
/// than the box's length limit is shown whole (the limit holds for typing only, so a stored value is
/// saved back unchanged unless edited). A list-only combo chooses the entry equal to the text, or none.
/// The caret goes to the start, so that a long value shows its beginning. A whole date the box kept
/// (showDate) is forgotten.
void setBoxText(QWidget* box, const QString& text);
/// A date shown in a box in the mask's form ("yyyy/mm" shows the year and the month). The box keeps the
/// whole date: boxDateText gives it back, to the day, as long as the box shows what was put there. An
/// invalid date empties the box.
void showDate(QWidget* box, const QDate& date, QStringView mask);
/// The text a date box is written from: the whole date ("yyyy/mm/dd") that showDate kept while the box
/// still shows it, else the box's text as typed.
QString boxDateText(const QWidget* box);
/// Puts the text of one box into another, with the whole date the first one keeps.
void copyBox(const QWidget* from, QWidget* to);
/// The name of a box of a control array, as the pages name their boxes: "SPdata(17)".
QString boxName(const QString& array, int index);
/// Calls handler on every change of a single-line or multi-line box's text (other widgets: nothing).
void onBoxTextChange(QWidget* box, QObject* receiver, const std::function<void()>& handler);
/// Locks a box that only shows a value copied from elsewhere (the summary on an approval page): read-only,
/// out of the tab order and never given the caret, on the window's background so that it does not look
/// editable. The program still writes it with setBoxText.
void lockBox(QWidget* box);
/// Puts the caret of every single-line box in the container (combo boxes' included) at the start, so
/// that long values show their beginning, also where a combo took its text from a chosen entry.
void showTextStarts(QWidget* container);

/// A multi-line text box with an optional limit on the number of characters (0: none), as the old
/// multi-line boxes with a maximum length behaved: typing or pasting beyond the limit is cut off, while
/// a longer text set by the program through setText is shown whole (typing cannot lengthen it).
class MultiLineBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit MultiLineBox(QWidget* parent = nullptr);

  int maxLength() const { return mMaxLength; }
  void setMaxLength(int length);
  QString text() const { return toPlainText(); }
  void setText(const QString& text);

 private:
  void enforceLimit();
  int mMaxLength = 0;
  int mAllowed = 0;  // the length typing may reach: the limit, or the longer text the program set
  bool mCutting = false;
};

}  // namespace forms
