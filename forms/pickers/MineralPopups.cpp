#include "forms/pickers/MineralPopups.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "forms/pickers/MineralCatalog.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>

namespace mineralpopups {

namespace {

// The search list shows this many whole rows before it scrolls (fewer when fewer match), each with a
// little room above and below its text.
constexpr int kShownRows = 8;
constexpr int kRowGap = 2;

void fitToRows(QListWidget* list) {
  list->setSpacing(kRowGap);
  list->doItemsLayout();
  const int rows = std::clamp(int(list->count()), 1, kShownRows);
  const int needed = list->visualItemRect(list->item(rows - 1)).bottom() + 1 + kRowGap;
  list->resize(list->width(), needed + 2 * list->frameWidth());
  // A name wider than the list brings a scroll bar under the rows (shown by a queued call): the list
  // then grows by what the bar takes.
  QCoreApplication::sendPostedEvents(list, QEvent::MetaCall);
  if (const int hidden = needed - list->viewport()->height(); hidden > 0)
    list->resize(list->width(), list->height() + hidden);
}

}  // namespace

void fillTree(QTreeWidget* tree, db::Connection& connection, const QString& keySeparator) {
  tree->clear();
  const auto categories = forms::mineralTree(connection, keySeparator);
  if (!categories) ui::critical(tree, db::errorText(categories.error()), QString());
  for (const forms::MineralCategoryNode& category : *categories) {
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
  // The rows are laid out once the list is shown.
  if (auto* list = qobject_cast<QListWidget*>(popup)) fitToRows(list);
  popup->setFocus(Qt::OtherFocusReason);
}

bool search(QListWidget* list, const std::vector<glossary::MineralCode>& cache, const QString& text) {
  if (strings::TrimBlanks(text).isEmpty() || vb::val(text) != 0) {
    list->hide();
    return false;
  }
  const QStringList entries = forms::searchMineralNames(cache, text);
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
