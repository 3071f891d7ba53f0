/*
 * Creates one row of condition controls under their headings and returns plain pointers to them.
 * The frame is the Qt parent and owns every widget, so the pointers hold only as long as it lives.
 */
#include "veltrane/query/TermControls.h"

#include "common/gui/ui/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace query {

TermControls TermControls::build(QWidget* frame, const double (&lefts)[4], const double (&widths)[4],
                                 const QStringList& operators, bool editable) {
  const QStringList headings = {"字段名", "运算符", "数据值", "逻辑符"};
  for (int i = 0; i < 4; ++i) ui::placeInTwips(new QLabel(headings[i], frame), lefts[i], 260, widths[i], 250);
  TermControls c;
  c.field = new QComboBox(frame);
  c.op = new QComboBox(frame);
  c.op->addItems(operators);
  c.value = new QLineEdit(frame);
  c.valueList = new ValueListBox(frame);
  c.valueList->hide();
  c.connector = new QComboBox(frame);
  c.connector->addItems({"与", "或", "结束"});
  for (QComboBox* box : {c.field, c.op, c.connector}) {
    box->setEditable(editable);
    // A combo box selects its first item when filled, so the selection is cleared after addItems.
    box->setCurrentIndex(-1);
  }
  QWidget* row[] = {c.field, c.op, c.value, c.connector};
  for (int i = 0; i < 4; ++i) ui::placeInTwips(row[i], lefts[i], 540, widths[i], 300);
  // Same place as the value box, so a window swaps the two by showing one.
  ui::placeInTwips(c.valueList, lefts[2], 540, widths[2], 300);
  return c;
}

}  // namespace query
