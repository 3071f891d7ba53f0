#include "veltrane/registration/finder/FinderItems.h"

#include "common/core/helpers/TextHelpers.h"
#include "forms/frame/AppList.h"

void FinderItems::load(const QStringList& listTexts, const abit::AbitTable& table) {
  mItems.clear();
  const QString newEntry = newEntryText();
  for (int i = 0; i < listTexts.size(); ++i) {
    if (listTexts.at(i) == newEntry) continue;
    mItems.append({listTexts.at(i), i, table.toInitials(listTexts.at(i))});
  }
}

QList<int> FinderItems::find(const QString& words) const {
  QList<int> found;
  if (words.isEmpty()) {
    for (int i = 0; i < count(); ++i) found << i;
    return found;
  }
  const QStringList parts = TrimBlanks(words).split(u' ');
  for (int i = 0; i < count(); ++i) {
    const Item& item = mItems.at(i);
    bool all = true;
    for (const QString& word : parts) {
      // An empty word occurs only in a text that is not empty, as the old substring test found it.
      const bool inText = item.text.contains(word, Qt::CaseInsensitive) && !item.text.isEmpty();
      const bool inInitials = item.initials.contains(word, Qt::CaseInsensitive) && !item.initials.isEmpty();
      if (!inText && !inInitials) {
        all = false;
        break;
      }
    }
    if (all) found << i;
  }
  return found;
}

int FinderItems::StrChrNum(const QString& text, const QString& pattern) {
  return CountSubStr(text, pattern);
}
