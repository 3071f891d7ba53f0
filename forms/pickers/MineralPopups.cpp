#include "forms/pickers/MineralPopups.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/pickers/MineralCatalog.h"

#include <QFocusEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace mineralpopups {

void fillTree(QTreeWidget* tree, db::Connection& connection, const QString& keySeparator) {
  tree->clear();
  for (const MineralCategoryNode& category : mineralTree(connection, keySeparator)) {
    auto* top = new QTreeWidgetItem(tree, {category.text});
    top->setData(0, Qt::UserRole, category.key);
    for (qsizetype i = 0; i < category.minerals.size(); ++i) {
      auto* mineral = new QTreeWidgetItem(top, {category.minerals[i]});
      mineral->setData(0, Qt::UserRole, category.mineralKeys[i]);
    }
  }
}

void open(QWidget* popup, QWidget* other) {
  if (other) other->hide();
  popup->raise();
  popup->show();
  popup->setFocus(Qt::OtherFocusReason);
}

bool search(QListWidget* list, const std::vector<MineralCode>& cache, const QString& text) {
  if (TrimBlanks(text).isEmpty() || vb::val(text) != 0) {
    list->hide();
    return false;
  }
  const QStringList entries = searchMineralNames(cache, text);
  const QSignalBlocker blocker(list);
  list->clear();
  list->addItems(entries);
  if (entries.isEmpty()) return false;
  list->setCurrentRow(0);
  return true;
}

void hideOnFocusLoss(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusOut) return;
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) static_cast<QWidget*>(watched)->hide();
}

}  // namespace mineralpopups
