#pragma once
// The application list of a registration screen (REG_COMBO(0)): one entry per listed row, its text the
// chosen column and its data the row's 申请序号, kept sorted by text (Chinese by pronunciation). In
// pending mode it also holds the new-application entry, which always stands last. Hovering an entry
// shows its whole text as tool tip, so a text cut off by the list's width can be read.

#include <QListWidget>

namespace forms {

/// The text of the new-application entry ("..."), the same on every registration screen and in the
/// project finder.
QString newEntryText();

class AppList : public QListWidget {
  Q_OBJECT
 public:
  explicit AppList(QWidget* parent = nullptr);

  /// Adds an entry at its sorted place.
  void addEntry(const QString& text, qint32 serial);
  /// Adds the new-application entry (item data 0).
  void addNewEntry();

  qint32 serialAt(int index) const;
  bool isNewEntry(int index) const;
  /// The first entry, from the top, whose 申请序号 is serial; -1 when none.
  int indexOfSerial(qint32 serial) const;
  /// The number of entries that are applications (the new-application entry not counted).
  int applicationCount() const;

  /// Makes index the selected entry without running the screen's reaction to a choice.
  void selectQuietly(int index);
};

}  // namespace forms
