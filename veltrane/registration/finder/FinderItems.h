#pragma once
// The entries of the project finder: the texts of a registration screen's application list with
// their positions and pinyin initials, and the search over them. Initials are computed once when the
// entries are taken; each search only runs substring tests.

#include "common/core/text/AbitTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace registration {

class FinderItems {
 public:
  struct Item {
    QString text;      // the entry's text without its blanks and position
    int position = 0;  // its position in the caller's list
    QString initials;  // To_Initials of the text
  };

  /// Load_Items: takes every entry except the new-application entry, in list order.
  void load(const QStringList& listTexts, const abit::AbitTable& table = abit::table());

  int count() const { return int(mItems.size()); }
  const Item& at(int i) const { return mItems.at(i); }

  /// Find_Items: the items (indexes into this list, in order) that match the words as typed. An
  /// empty text matches all; otherwise the trimmed text is cut at each blank into words (two blanks
  /// give an empty word, which matches every non-empty text) and an item matches when every word,
  /// ignoring letter case, occurs in its text or in its initials.
  QList<int> find(const QString& words) const;

  /// TABLE_ADD.StrChrNum: how often pattern occurs in text, searching again one character after the
  /// start of each match.
  static int StrChrNum(const QString& text, const QString& pattern);

 private:
  QList<Item> mItems;
};

}  // namespace registration
