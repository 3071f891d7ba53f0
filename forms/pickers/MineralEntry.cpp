/*
 * Joins a text box, a drop button, a match list and a category tree into one mineral field. Typing
 * runs boxChanged, which searches the cache and puts the first match into the box; the button
 * opens the tree, where a click on a mineral fills the box and the unit labels. The box is the
 * shared state, and since textChanged also fires when the program sets the text, each write to it
 * runs boxChanged again. The tree needs init_tvw2 for its content and placeTree or placeTreeUnder
 * for its position.
 */
#include "forms/pickers/MineralEntry.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/EnterAsTab.h"
#include "forms/frame/PageBuilder.h"
#include "forms/pickers/MineralCatalog.h"
#include "forms/pickers/MineralPopups.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace forms {

MineralEntry::MineralEntry(db::Connection& connection, const std::vector<glossary::MineralCode>& cache, QWidget* page,
                           const QRectF& box, const QRectF& button)
    : QObject(page), mConnection(connection), mCache(cache) {
  mBox = new QLineEdit(page);
  mBox->setObjectName(QStringLiteral("KCDM"));
  mBox->setToolTip(QStringLiteral("开采主矿种"));
  PageBuilder::place(mBox, box);
  installEnterAsTab(mBox);
  mButton = new DropButton(page);
  mButton->setObjectName(QStringLiteral("KCDMcom"));
  mButton->setToolTip(QStringLiteral("开采主矿种"));
  PageBuilder::place(mButton, button);
  mList = new QListWidget(page);
  mList->setObjectName(QStringLiteral("List1"));
  // Directly below the box, as wide as box and button together.
  PageBuilder::place(mList, QRectF(box.left(), box.bottom(), box.width() + button.width(), 1200));
  mList->hide();
  mTree = new QTreeWidget(page);
  mTree->setObjectName(QStringLiteral("TreeView2"));
  mTree->setHeaderHidden(true);
  mTree->hide();
  // Lets eventFilter see both popups lose the focus.
  mList->installEventFilter(this);
  mTree->installEventFilter(this);

  connect(mBox, &QLineEdit::textChanged, this, &MineralEntry::boxChanged);
  connect(mList, &QListWidget::currentRowChanged, this, &MineralEntry::listClicked);
  // A click on the row that is already current changes no row, so currentRowChanged alone would
  // miss it.
  connect(mList, &QListWidget::itemClicked, this, &MineralEntry::listClicked);
  connect(mButton, &DropButton::dropDown, this, &MineralEntry::openTree);
  connect(mTree, &QTreeWidget::itemClicked, this, &MineralEntry::nodeClicked);
  connect(mTree, &QTreeWidget::itemDoubleClicked, this, &MineralEntry::nodeDoubleClicked);
}

// Either label may be null; nodeClicked then skips it.
void MineralEntry::setUnitLabels(QLabel* designScale, QLabel* reserves) {
  mDesignScaleUnit = designScale;
  mReservesUnit = reserves;
}

void MineralEntry::placeTree(const QRectF& twips) {
  PageBuilder::place(mTree, twips);
}

void MineralEntry::placeTreeUnder(const QWidget* caption, double height) {
  const auto tw = [](int pixels) { return ui::pixelsToTwips(pixels); };
  const QRect box = mBox->geometry();
  const QRect label = caption->geometry();
  const double width = tw(box.width()) + tw(label.width());
  // Lines up the right edge with that of box plus button: box at 2000 and 1500 wide, button 300,
  // caption 1000 gives a width of 2500 and a left edge of 1300, ending at 3800.
  const double left = tw(box.left()) + tw(box.width()) + tw(mButton->width()) - width;
  placeTree(QRectF(left, tw(label.top()) + tw(label.height()) + 10, width, height));
}

void MineralEntry::init_tvw2(const QString& keySeparator) {
  mineralpopups::fillTree(mTree, mConnection, keySeparator);
}

void MineralEntry::boxChanged() {
  if (!mineralpopups::search(mList, mCache, mBox->text())) return;
  // The first match goes into the box at once; the list stays open for another choice.
  listClicked();
  // Must follow listClicked, which ends by hiding the list.
  mineralpopups::open(mList, nullptr);
}

void MineralEntry::listClicked() {
  const QListWidgetItem* item = mList->currentItem();
  // The current row also changes when the list is emptied; there is no item then and the box keeps
  // its text.
  if (!item) return;
  // A changed text runs boxChanged before this call returns, so the hide below comes after that
  // nested run.
  mBox->setText(strings::TrimBlanks(item->text()));
  mList->hide();
}

void MineralEntry::openTree() {
  mineralpopups::open(mTree, mList);
}

void MineralEntry::nodeClicked(QTreeWidgetItem* item) {
  // Only minerals count: a category has no parent, even when it holds no minerals.
  if (!item || !item->parent() || item->childCount() > 0) return;
  mBox->setText(item->text(0));
  // The unit is looked up by the first five characters of the box, read after boxChanged has run
  // on the new text.
  const auto read = glossary::GetDesignScaleUnit(mConnection, mBox->text().left(5));
  if (!read) ui::critical(mBox->window(), db::errorText(read.error()), QString());
  const QString& unit = *read;
  if (mDesignScaleUnit) mDesignScaleUnit->setText(unit);
  // The reserves unit is the design scale unit less its last two characters: "万吨/年" would leave
  // "万吨". A unit of one or two characters would leave nothing, so the label keeps its text.
  if (mReservesUnit && unit.size() >= 3) mReservesUnit->setText(unit.left(unit.size() - 2));
}

void MineralEntry::nodeDoubleClicked() {
  QTreeWidgetItem* item = mTree->currentItem();
  // Accepts only the node whose text is in the box, put there by the first click. Double-clicking
  // a category therefore neither closes the tree nor emits chosen().
  if (!item || item->text(0) != mBox->text()) return;
  mTree->hide();
  mBox->setText(item->text(0));
  emit chosen();
}

bool MineralEntry::eventFilter(QObject* watched, QEvent* event) {
  mineralpopups::hideOnFocusLoss(watched, event);
  // False lets the list and the tree still handle the event themselves.
  return false;
}

}  // namespace forms
