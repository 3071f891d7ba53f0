/*
 * Replaces a combo's own drop-down with two pop-ups on the combo's page, a mineral tree and a list
 * of name matches. The event filter opens the tree, typing opens the list, and every pick ends in
 * putMineral, which leaves the combo with one entry. Only a click on a tree leaf also emits
 * mineralPicked. The combo is the picker's QObject parent, and the cache is held by reference, so
 * it must outlive the picker.
 */
#include "veridane/editing/ModifyMineralPicker.h"

#include "common/core/helpers/TextHelpers.h"
#include "forms/frame/PageBuilder.h"
#include "forms/pickers/MineralPopups.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace veridane::editing {

ModifyMineralPicker::ModifyMineralPicker(db::Connection* connection, const std::vector<glossary::MineralCode>& cache,
                                         QComboBox* combo, const QRectF& tree, const QRectF& list)
    : QObject(combo), mConnection(connection), mCache(cache), mCombo(combo) {
  QWidget* page = combo->parentWidget();
  mTree = new QTreeWidget(page);
  mTree->setObjectName(QStringLiteral("TreeView2"));
  mTree->setHeaderHidden(true);
  forms::PageBuilder::place(mTree, tree);
  mTree->hide();
  mList = new QListWidget(page);
  mList->setObjectName(QStringLiteral("List1"));
  forms::PageBuilder::place(mList, list);
  mList->hide();
  mTree->installEventFilter(this);
  mList->installEventFilter(this);
  mCombo->installEventFilter(this);
  fillTree();

  // textEdited fires for the user's typing alone, not when putMineral sets the text, so a pick
  // does not start another search. A combo without a line edit gets no search.
  if (mCombo->lineEdit()) connect(mCombo->lineEdit(), &QLineEdit::textEdited, this, &ModifyMineralPicker::typed);
  connect(mList, &QListWidget::itemClicked, this, &ModifyMineralPicker::listChosen);
  connect(mTree, &QTreeWidget::itemClicked, this, &ModifyMineralPicker::nodeClicked);
  connect(mTree, &QTreeWidget::itemDoubleClicked, this, &ModifyMineralPicker::nodeDoubleClicked);
}

void ModifyMineralPicker::hidePopups() {
  mTree->hide();
  mList->hide();
}

void ModifyMineralPicker::fillTree() {
  if (mConnection) mineralpopups::fillTree(mTree, *mConnection);
}

void ModifyMineralPicker::openTree() {
  mineralpopups::open(mTree, mList);
}

void ModifyMineralPicker::typed(const QString& text) {
  // On true, search must leave a current row in the list, since that row is read at once.
  if (!mineralpopups::search(mList, mCache, text)) return;
  // The first match goes into the combo at once; the list stays open for another choice.
  putMineral(strings::TrimBlanks(mList->currentItem()->text()));
  mineralpopups::open(mList, nullptr);
}

void ModifyMineralPicker::listChosen() {
  const QListWidgetItem* item = mList->currentItem();
  if (!item) return;
  putMineral(strings::TrimBlanks(item->text()));
  mList->hide();
}

void ModifyMineralPicker::nodeClicked(QTreeWidgetItem* item) {
  // Top-level nodes and nodes with children cannot be picked; clicking them leaves the combo as it
  // is.
  if (!item || !item->parent() || item->childCount() > 0) return;
  putMineral(item->text(0));
  emit mineralPicked(item->text(0));
}

void ModifyMineralPicker::nodeDoubleClicked() {
  const QTreeWidgetItem* item = mTree->currentItem();
  // The clicks before have normally put a leaf's text into the combo; a category's text differs,
  // which keeps the tree open.
  if (!item || item->text(0) != mCombo->currentText()) return;
  mTree->hide();
  putMineral(item->text(0));
}

void ModifyMineralPicker::putMineral(const QString& text) {
  mCombo->clear();
  mCombo->addItem(text);
  mCombo->setCurrentIndex(0);
}

bool ModifyMineralPicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mCombo) {
    // The arrow opens the tree in place of the combo's own list.
    const bool arrowKey =
        event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 ||
                                              (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
                                               static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier));
    if (event->type() == QEvent::MouseButtonPress || arrowKey) {
      openTree();
      // Swallowed, so that the combo does not open its own list as well.
      return true;
    }
    return false;
  }
  mineralpopups::hideOnFocusLoss(watched, event);
  return false;
}

}  // namespace veridane::editing
