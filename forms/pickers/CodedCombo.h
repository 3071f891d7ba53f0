#pragma once
// A coded list of a registration page (Combo1[i]): a combo box whose entries come from the glossary or
// a fixed list, either "typed or chosen" (any typed text is kept) or "list only". Every choice, by the
// clerk or by the program, and every typed character emits clicked(); Enter and the Down
// arrow move on to the next control instead of stepping through the entries.

#include "common/gui/ui/DropDown.h"

namespace forms {

class CodedCombo : public ui::DropDown {
  Q_OBJECT
 public:
  enum class Kind { TypedOrChosen, ListOnly };

  explicit CodedCombo(Kind kind, QWidget* parent = nullptr);

 signals:
  /// A choice was made or a character typed.
  void clicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

/// Chooses in the box the first entry, from the top, whose text contains the value (characters
/// compared exactly); an empty value or a value no entry contains leaves the box without a choice.
/// The choice emits clicked() as a clerk's does.
void Set_Combo_Data(QComboBox* box, const QString& value);

}  // namespace forms
