/*
 * Turns twip positions and field-table rows into child widgets of the one page the builder was
 * given. The simple makers create a widget with the page as its parent and pass its rectangle
 * through place(), which converts it to pixels. field() and fieldCaption() look a row up in the
 * table and build on those makers, so a table row and a hand-placed control follow the same rules.
 * The builder keeps no list of what it made; a caller uses the returned pointer or, for table
 * boxes, the object name.
 */
#include "forms/frame/PageBuilder.h"

#include "common/gui/ui/DropDown.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/EnterAsTab.h"
#include "forms/frame/FieldTable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace forms {

void PageBuilder::place(QWidget* widget, const QRectF& r) {
  ui::placeInTwips(widget, r);
}

QLabel* PageBuilder::label(const QString& text, double x, double y, double w, double h, Qt::Alignment align) {
  auto* label = new QLabel(text, mPage);
  label->setAlignment(align);
  // Only a label taller than one row (300 twips) wraps. A wrapped label keeps its given size,
  // since the widening below is for one-line text.
  label->setWordWrap(h > kRowHeight);
  place(label, QRectF(x, y, w, h));
  // A one-line caption a little wider than its place grows away from its box rather than lose the
  // edge of its first or last character.
  const int missing = label->wordWrap() ? 0 : label->fontMetrics().horizontalAdvance(text) - label->width();
  if (missing > 0) {
    QRect r = label->geometry();
    // The edge next to the box stays put. Text 5 pixels too wide moves a right-aligned label's
    // left edge by 5; a centred one gets 3 on the left and 2 on the right.
    if (align & Qt::AlignRight)
      r.setLeft(r.left() - missing);
    else if (align & Qt::AlignHCenter)
      r.adjust(-(missing + 1) / 2, 0, missing / 2, 0);
    else
      r.setRight(r.right() + missing);
    // Never past the page's left edge: a caption standing there grows to the right instead.
    if (r.left() < 0) r.moveLeft(0);
    label->setGeometry(r);
  }
  return label;
}

QLineEdit* PageBuilder::line(double x, double y, double w, const QString& toolTip, int maxLength) {
  auto* box = new QLineEdit(mPage);
  box->setToolTip(toolTip);
  // The guard matters: QLineEdit takes a maximum of 0 literally and would accept no text.
  if (maxLength > 0) box->setMaxLength(maxLength);
  place(box, QRectF(x, y, w, kRowHeight));
  return box;
}

MultiLineBox* PageBuilder::multi(double x, double y, double w, double h, const QString& toolTip, int maxLength) {
  auto* box = new MultiLineBox(mPage);
  box->setToolTip(toolTip);
  box->setMaxLength(maxLength);
  place(box, QRectF(x, y, w, h));
  return box;
}

QComboBox* PageBuilder::combo(double x, double y, double w, bool editable, const QString& toolTip) {
  auto* combo = new ui::DropDown(mPage);
  combo->setEditable(editable);
  // Text typed into an editable combo is not added to its list when Enter is pressed.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setToolTip(toolTip);
  combo->setMaxVisibleItems(20);
  place(combo, QRectF(x, y, w, kRowHeight));
  return combo;
}

QPushButton* PageBuilder::button(const QString& text, double x, double y, double w, double h) {
  auto* button = new QPushButton(text, mPage);
  place(button, QRectF(x, y, w, h));
  return button;
}

QGroupBox* PageBuilder::frame(const QString& title, double x, double y, double w, double h) {
  auto* frame = new QGroupBox(title, mPage);
  place(frame, QRectF(x, y, w, h));
  return frame;
}

QLabel* PageBuilder::fieldCaption(const FieldTable& table, const QString& array, int index) {
  const FieldSpec* row = table.find(array, index);
  if (!row || row->captionRect.isEmpty()) return nullptr;
  const QRectF& r = row->captionRect;
  // A row without an alignment of its own gets one by height: a caption above 300 twips starts at
  // the top, level with the first line of a tall box, and a lower one is centred on its row.
  const Qt::Alignment align = row->captionAlign         ? row->captionAlign
                              : r.height() > kRowHeight ? Qt::AlignRight | Qt::AlignTop
                                                        : Qt::AlignRight | Qt::AlignVCenter;
  return label(row->caption, r.x(), r.y(), r.width(), r.height(), align);
}

QWidget* PageBuilder::field(const FieldTable& table, const QString& array, int index) {
  const FieldSpec* row = table.find(array, index);
  if (!row || row->rect.isEmpty()) return nullptr;
  // The result is ignored on purpose: a row without a caption rectangle still gets its box.
  fieldCaption(table, array, index);
  const QRectF& r = row->rect;
  const int limit = table.maxLength(array, index);
  QWidget* box = nullptr;
  // Height alone chooses the kind of box: 300 twips gives a single line, anything more a
  // multi-line box, which gets no Enter-as-Tab.
  if (r.height() > kRowHeight) {
    box = multi(r.x(), r.y(), r.width(), r.height(), row->toolTip, limit);
  } else {
    auto* line = this->line(r.x(), r.y(), r.width(), row->toolTip, limit);
    installEnterAsTab(line);
    box = line;
  }
  box->setObjectName(boxName(array, index));
  if (row->locked) lockBox(box);
  return box;
}

}  // namespace forms
