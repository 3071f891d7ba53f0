#include "forms/frame/PageBuilder.h"

#include "common/gui/ui/DropDown.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/BoxAccess.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void PageBuilder::place(QWidget* widget, const QRectF& r) {
  ui::placeInTwips(widget, r);
}

QLabel* PageBuilder::label(const QString& text, double x, double y, double w, double h, Qt::Alignment align) {
  auto* label = new QLabel(text, mPage);
  label->setAlignment(align);
  label->setWordWrap(h > kRowHeight);
  place(label, QRectF(x, y, w, h));
  return label;
}

QLineEdit* PageBuilder::line(double x, double y, double w, const QString& toolTip, int maxLength) {
  auto* box = new QLineEdit(mPage);
  box->setToolTip(toolTip);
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
  auto* combo = new DropDown(mPage);
  combo->setEditable(editable);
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
