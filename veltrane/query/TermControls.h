#pragma once
// The term controls that the condition builder and the database query screen share: the headings
// "字段名", "运算符", "数据值", "逻辑符" over the field box, operator box, value box (with the value list
// lying over it) and connector box, in one row of a frame.

#include "veltrane/query/MineralValueList.h"

#include <QStringList>

class QComboBox;
class QLineEdit;

namespace query {

struct TermControls {
  QComboBox* field = nullptr;
  QComboBox* op = nullptr;
  QLineEdit* value = nullptr;
  ValueListBox* valueList = nullptr;  // hidden until a field has a list
  QComboBox* connector = nullptr;     // "与", "或", "结束"

  /// Builds the controls in frame: headings at top 260, boxes at top 540 (twips), at the four left
  /// edges and widths; the operator box gets the operators; nothing is selected. editable makes the
  /// field, operator and connector boxes editable (the builder's).
  static TermControls build(QWidget* frame, const double (&lefts)[4], const double (&widths)[4],
                            const QStringList& operators, bool editable);
};

}  // namespace query
