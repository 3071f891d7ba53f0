#pragma once
// The project finder "查找项目": the projects of the calling list as lines, narrowed while the clerk
// types pinyin initials, digits or letters; a double-click hands the line back (findKey()).

#include "veridane/lists/FinderEntries.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

namespace veridane::lists {

class Proj_Find : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 1014;

  /// The finder over the rows of the calling list (cells by column) in the source's layout.
  Proj_Find(const QList<QStringList>& rows, const FinderSource& source, QWidget* parent = nullptr);

  /// The chosen line trimmed of blanks; "" until a line is chosen.
  const QString& findKey() const { return mFindKey; }

  void Filter_List(const QString& text);

  QLineEdit* searchBox() const { return mSearch; }
  QListWidget* list() const { return mList; }
  QLabel* heading() const { return mHeading; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  FinderEntries mEntries;
  QString mFindKey;
  QLineEdit* mSearch = nullptr;
  QLabel* mHeading = nullptr;
  QListWidget* mList = nullptr;
};

}  // namespace veridane::lists
