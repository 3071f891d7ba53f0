/*
 * Shows the divisions as a tree and writes the code of a clicked node into the district box.
 * init_tvw1 must run first, since it fills the tree and mByKey, the map by which addNode finds
 * parents and refuses duplicates. Opening a prefecture swaps its placeholder for the counties,
 * through the same addNode. A click writes the box and leaves the tree open; an accepted double
 * click emits chosen(), hides the tree and returns the focus to the box.
 */
#include "forms/pickers/DistrictPicker.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"

#include "common/core/helpers/TextHelpers.h"
#include "forms/frame/PageBuilder.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

namespace {
// Item data slot holding the node's key, from which the code and the counties are later derived.
constexpr int kKeyRole = Qt::UserRole;
}

namespace forms {

DistrictPicker::DistrictPicker(db::Connection& connection, QLineEdit* box, QString unitCode, QWidget* parent)
    : QTreeWidget(parent), mConnection(connection), mBox(box), mUnitCode(std::move(unitCode)) {
  setObjectName(QStringLiteral("TreeView1"));
  setHeaderHidden(true);
  setColumnCount(1);
  hide();
  connect(this, &QTreeWidget::itemExpanded, this, &DistrictPicker::expand);
  connect(this, &QTreeWidget::itemClicked, this, &DistrictPicker::nodeClicked);
  connect(this, &QTreeWidget::itemDoubleClicked, this, &DistrictPicker::nodeDoubleClicked);
}

QTreeWidgetItem* DistrictPicker::addNode(const DistrictNode& node) {
  if (mByKey.contains(node.key)) return nullptr;  // a duplicate key is left out
  QTreeWidgetItem* item = nullptr;
  if (node.parentKey.isEmpty()) {
    item = new QTreeWidgetItem(this);
  } else {
    QTreeWidgetItem* parent = mByKey.value(node.parentKey);
    if (!parent) return nullptr;  // a node whose parent is missing is left out
    item = new QTreeWidgetItem(parent);
  }
  item->setText(0, node.text);
  item->setData(0, kKeyRole, node.key);
  mByKey.insert(node.key, item);
  return item;
}

void DistrictPicker::init_tvw1() {
  const auto province = districtProvince(mConnection);
  // A failed province read is passed on as the error of nodes, so one check covers both reads.
  const auto nodes = province.ok() ? districtNodes(mConnection, *province, mOptions) : province.error();
  if (!nodes) ui::critical(this, db::errorText(nodes.error()), QString());
  for (const DistrictNode& node : *nodes) addNode(node);
}

void DistrictPicker::dropDownUnderBox() {
  const QRect box = mBox->geometry();
  const auto tw = [](int pixels) { return ui::pixelsToTwips(pixels); };
  // As wide as the box and 50 twips, or as a county's name three levels down needs beside the scroll
  // bar when the box is narrower; inside the page, so that no part of the tree is cut at its edge.
  const int names = fontMetrics().horizontalAdvance(QString(8, QChar(0x56FD))) + 3 * indentation() +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 * frameWidth() + 8;
  const int width = std::max(box.width() + ui::twipsToPixels(50), names);
  int left = box.left();
  // Shifts left before clamping at 0: on a page 400 pixels wide, a 250 pixel tree wanted at 200
  // starts at 150. A page narrower than the tree gives 0.
  if (const QWidget* page = parentWidget()) left = std::max(0, std::min(left, page->width() - width));
  dropDownAt(QRectF(tw(left), tw(box.top()) + tw(box.height()), tw(width), 2000));
}

void DistrictPicker::dropDownAt(const QRectF& twips) {
  PageBuilder::place(this, twips);
  raise();
  show();
  // The tree must hold the focus, because focusOutEvent is what hides it when the clerk goes
  // elsewhere.
  setFocus(Qt::OtherFocusReason);
}

void DistrictPicker::expand(QTreeWidgetItem* item) {
  // Only a first child with the text "NULL" marks counties not yet read. It is deleted below, so a
  // later opening of a filled prefecture returns here without a query.
  if (item->childCount() == 0 || item->child(0)->text(0) != QLatin1String("NULL")) return;
  QTreeWidgetItem* placeholder = item->child(0);
  // The key leaves the map before the item is deleted, since mByKey holds plain pointers and would
  // keep a dangling one.
  mByKey.remove(placeholder->data(0, kKeyRole).toString());
  delete placeholder;
  const auto counties = countyNodes(mConnection, item->data(0, kKeyRole).toString());
  if (!counties) ui::critical(this, db::errorText(counties.error()), QString());
  for (const DistrictNode& node : *counties) addNode(node);
}

QString DistrictPicker::pathOf(QTreeWidgetItem* item) const {
  QString path;
  for (QTreeWidgetItem* level = item; level; level = level->parent()) path.prepend(level->text(0));
  return path;
}

void DistrictPicker::nodeClicked(QTreeWidgetItem* item) {
  if (!item) return;
  const QString key = item->data(0, kKeyRole).toString();
  const QString code = districtCode(key, mUnitCode);
  const bool root = key == QLatin1String("root");
  if (mWrites == Writes::CodeAndNames) {
    mBox->setText(code + QStringLiteral("  ") + strings::TrimBlanks(root ? item->text(0) : pathOf(item)));
  } else {
    mBox->setText(code);
  }
  if (!root) mBox->setCursorPosition(int(mBox->text().size()));
}

// Writes nothing to the box itself: the first click of the pair has already done so through
// nodeClicked. Without a rule set, each double click is accepted.
void DistrictPicker::nodeDoubleClicked() {
  if (mDoubleClickRule && !mDoubleClickRule()) return;
  emit chosen();
  hide();
  mBox->setFocus(Qt::OtherFocusReason);
}

void DistrictPicker::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  // Switching to another window or opening a popup menu takes the focus only for a while, so the
  // tree stays open.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  hide();
}

}  // namespace forms
