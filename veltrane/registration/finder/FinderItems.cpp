/*
 * Holds the texts of an application list and answers which of them match typed words. load must
 * run before find; the indexes that find returns count this object's own items, and Item::position
 * leads from there back to the caller's list.
 */
#include "veltrane/registration/finder/FinderItems.h"

#include "common/core/helpers/SearchWords.h"
#include "common/core/helpers/TextHelpers.h"
#include "forms/frame/AppList.h"

#include <algorithm>

namespace registration {

void FinderItems::load(const QStringList& listTexts, const abit::AbitTable& table) {
  mItems.clear();
  const QString newEntry = forms::newEntryText();
  for (int i = 0; i < listTexts.size(); ++i) {
    if (listTexts.at(i) == newEntry) continue;
    // The skipped entry leaves a gap: from [new entry, A, B], A becomes item 0 with position 1.
    mItems.append({listTexts.at(i), i, table.toInitials(listTexts.at(i))});
  }
}

QList<int> FinderItems::find(const QString& words) const {
  QList<int> found;
  if (words.isEmpty()) {
    for (int i = 0; i < count(); ++i) found << i;
    return found;
  }
  const QStringList parts = strings::SearchWords(words);
  for (int i = 0; i < count(); ++i) {
    const Item& item = mItems.at(i);
    const bool all = std::all_of(parts.begin(), parts.end(), [&item](const QString& word) {
      return strings::WordOccurs(item.text, word) || strings::WordOccurs(item.initials, word);
    });
    if (all) found << i;
  }
  return found;
}

int FinderItems::StrChrNum(const QString& text, const QString& pattern) {
  return strings::CountSubStr(text, pattern);
}

}  // namespace registration
