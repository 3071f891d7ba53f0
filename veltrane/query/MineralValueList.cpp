/*
 * Helps fill the value box with a mineral in two ways, both active only while mMineralField is
 * set. Typing runs search, which offers matching names from the cache in a list; dropping the box
 * down shows a tree of categories and minerals instead. Either choice is written back as the box's
 * edit text.
 */
#include "veltrane/query/MineralValueList.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "forms/pickers/MineralCatalog.h"

#include <QListWidget>
#include <QTreeWidget>

namespace query {

// The host owns both widgets as their Qt parent. The value box and the cache are only referred to
// and must outlive this object.
MineralValueList::MineralValueList(ValueListBox& values, QWidget* host, db::Connection& connection,
                                   const std::vector<glossary::MineralCode>* cache)
    : QObject(host), mValues(values), mCache(cache), mNames(new QListWidget(host)), mTree(new QTreeWidget(host)) {
  mNames->hide();
  mTree->hide();
  mTree->setHeaderHidden(true);
  const auto categories = forms::mineralTree(connection);
  if (!categories) ui::critical(host, db::errorText(categories.error()));
  for (const forms::MineralCategoryNode& category : *categories) {
    auto* top = new QTreeWidgetItem(mTree, {category.text});
    for (const QString& mineral : category.minerals) new QTreeWidgetItem(top, {mineral});
  }
  connect(&mValues, &QComboBox::editTextChanged, this, &MineralValueList::search);
  connect(mNames, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // Setting the text fires editTextChanged and so runs search, which may show the list again;
    // hiding has to come second.
    mValues.setEditText(item->text().trimmed());
    mNames->hide();
  });
  connect(&mValues, &ValueListBox::droppingDown, this, [this] {
    mNames->hide();
    if (!mMineralField) return;
    mTree->raise();
    mTree->show();
    mTree->setFocus();
  });
  connect(mTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    // Only a leaf below a category is taken as a value; a click on a category leaves the text
    // alone.
    if (item->parent() && item->childCount() == 0) mValues.setEditText(item->text(0));
  });
  connect(mTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // The first click of the double click has already put the mineral into the box, so the texts
    // match and the tree closes.
    if (item->text(0) == mValues.currentText()) mTree->hide();
  });
}

void MineralValueList::search(const QString& text) {
  const QString typed = text.trimmed();
  // Text that begins with a nonzero number, such as 2200, is not searched as a name.
  if (typed.isEmpty() || vb::val(typed) != 0 || !mCache || !mMineralField) {
    mNames->hide();
    return;
  }
  const QStringList found = forms::searchMineralNames(*mCache, typed);
  mNames->clear();
  mNames->addItems(found);
  if (found.isEmpty()) {
    mNames->hide();
    return;
  }
  mNames->setCurrentRow(0);
  mNames->raise();
  mNames->show();
}

}  // namespace query
