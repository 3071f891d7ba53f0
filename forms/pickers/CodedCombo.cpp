/*
 * Builds a combo box in which every choice and typed character ends in the one signal clicked(),
 * whichever route it came by. Set_Combo_Data selects by text; a changed index then emits
 * clicked().
 */
#include "forms/pickers/CodedCombo.h"

#include "forms/frame/EnterAsTab.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace forms {

CodedCombo::CodedCombo(Kind kind, QWidget* parent) : ui::DropDown(parent) {
  setEditable(kind == Kind::TypedOrChosen);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(20);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(this, &QComboBox::currentIndexChanged, this, &CodedCombo::clicked);
  if (lineEdit()) {
    // A typed character reaches the line edit; its edit counts as the box's key press.
    connect(lineEdit(), &QLineEdit::textEdited, this, &CodedCombo::clicked);
  }
  installEnterAsTab(this);
}

void CodedCombo::keyPressEvent(QKeyEvent* event) {
  ui::DropDown::keyPressEvent(event);
  // A list-only box has no line edit to send textEdited, so a printable key is reported here,
  // after the base class has handled it. Enter's text is a control character and emits nothing.
  if (!isEditable() && !event->text().isEmpty() && event->text().at(0).isPrint()) emit clicked();
}

void Set_Combo_Data(QComboBox* box, const QString& value) {
  int chosen = -1;
  if (!value.isEmpty()) {
    for (int i = 0; i < box->count(); ++i) {
      if (box->itemText(i).contains(value, Qt::CaseSensitive)) {
        chosen = i;
        break;
      }
    }
  }
  box->setCurrentIndex(chosen);
}

}  // namespace forms
