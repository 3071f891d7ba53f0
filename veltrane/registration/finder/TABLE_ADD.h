#pragma once
// The project finder "查找项目": the clerk types words and the window lists the entries of the calling
// screen's application list that contain every word, in their text or in their pinyin initials; a
// double-click hands the entry's position back.

#include "veltrane/registration/finder/FinderItems.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace registration {

class TABLE_ADD : public QDialog {
  Q_OBJECT
 public:
  /// entries: the texts of the caller's list in order. form: the calling window, by which the finder
  /// is placed; mainArea: the main window's client area, in global
  /// coordinates, used when the form leaves no room.
  TABLE_ADD(const QStringList& entries, QWidget* form, const QRect& mainArea, QWidget* parent = nullptr);

  /// The position chosen in the caller's list, -1 when the window closed without a choice.
  int findIndex() const { return mFindIndex; }

  /// Load_Items and Find_Items of the window.
  void Load_Items(const QStringList& entries);
  void Find_Items(const QString& words);

  QLineEdit* NCCD() const { return mNccd; }
  QListWidget* List1() const { return mList; }

  /// Opens the finder modally over a screen's list: the position chosen, -1 for none.
  static int findProject(QWidget* form, const QListWidget* list, const QRect& mainArea);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place(QWidget* form, const QRect& mainArea);
  void choose(int row);

  FinderItems mItems;
  QLineEdit* mNccd = nullptr;
  QListWidget* mList = nullptr;
  int mFindIndex = -1;
};

}  // namespace registration
