/*
 * Keeps the entries ordered by a sort key computed once per item, with a flag that overrides it
 * for the new-application entry. Entries must come in through addEntry or addNewEntry, because the
 * comparison and isNewEntry cast items to AppListItem unchecked. The serial travels as item data
 * under kSerialRole, where serialAt reads it back.
 */
#include "forms/frame/AppList.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QSignalBlocker>

namespace {

constexpr int kSerialRole = Qt::UserRole;

const QCollator& listCollator() {
  // One shared collator, because sort keys are comparable only when made by the same collation
  // rules.
  static const QCollator collator = [] {
    QCollator c(QLocale(QLocale::Chinese, QLocale::China));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator;
}

class AppListItem : public QListWidgetItem {
 public:
  AppListItem(const QString& text, qint32 serial, bool newEntry)
      : QListWidgetItem(text), mKey(listCollator().sortKey(text)), mNewEntry(newEntry) {
    setData(kSerialRole, serial);
    setToolTip(text);
  }
  bool isNewEntry() const { return mNewEntry; }

  bool operator<(const QListWidgetItem& other) const override {
    const auto& item = static_cast<const AppListItem&>(other);
    // When just one of the two is the new entry, the other is the smaller, so ascending order puts
    // the new entry last whatever its text.
    if (mNewEntry != item.mNewEntry) return item.mNewEntry;
    return mKey.compare(item.mKey) < 0;
  }

 private:
  QCollatorSortKey mKey;
  bool mNewEntry;
};

}  // namespace

namespace forms {

QString newEntryText() {
  // The character 255 before the dots only sorted the entry last in an ANSI list and was never meant
  // to be seen; here the entry stands last by its kind, so it shows the dots alone.
  return QStringLiteral("...");
}

AppList::AppList(QWidget* parent) : QListWidget(parent) {
  setSortingEnabled(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

void AppList::addEntry(const QString& text, qint32 serial) {
  addItem(new AppListItem(text, serial, false));
}

void AppList::addNewEntry() {
  addItem(new AppListItem(newEntryText(), 0, true));
}

qint32 AppList::serialAt(int index) const {
  // An index out of range gives null and so 0, the same value the new entry carries; only
  // isNewEntry tells them apart.
  const QListWidgetItem* entry = item(index);
  return entry ? entry->data(kSerialRole).toInt() : 0;
}

bool AppList::isNewEntry(int index) const {
  const auto* entry = static_cast<const AppListItem*>(item(index));
  return entry && entry->isNewEntry();
}

int AppList::indexOfSerial(qint32 serial) const {
  // The new entry is skipped explicitly, otherwise a search for serial 0 would find it.
  for (int i = 0; i < count(); ++i)
    if (!isNewEntry(i) && serialAt(i) == serial) return i;
  return -1;
}

int AppList::applicationCount() const {
  int n = count();
  for (int i = 0; i < count(); ++i)
    if (isNewEntry(i)) --n;
  return n;
}

void AppList::selectQuietly(int index) {
  // Blocks only this list's own signals and lifts the block on return; the selection model still
  // updates the display.
  const QSignalBlocker blocker(this);
  setCurrentRow(index);
}

}  // namespace forms
