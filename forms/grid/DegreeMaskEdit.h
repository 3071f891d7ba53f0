#pragma once
// `MaskEdit`, the cell editor for a longitude or a latitude of a geographic grid: a line edit that
// always holds its whole degree mask ("999°99′99″" or "99°99′99″", blanks in the empty digit
// positions). Digits and blanks overwrite the next digit position, Backspace and Delete blank one,
// the signs cannot be changed, "." right-aligns the degrees and jumps to the minutes, and every other
// character is refused without a sound. The text rules are coords::grid's DegreeMask.

#include "common/core/coords/grid/DegreeMask.h"

#include <QLineEdit>

namespace forms {

class DegreeMaskEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit DegreeMaskEdit(QWidget* parent = nullptr);

  /// Chooses the mask; the text becomes the empty mask.
  void setMaskKind(coords::grid::DegreeMaskKind kind);
  coords::grid::DegreeMaskKind maskKind() const { return mKind; }

  /// Shows a masked text with the caret at the position; a text that does not fit the mask leaves
  /// the empty mask with the caret at 0. Returns whether it fitted.
  bool setMaskedText(const QString& text, int caret = 0);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  coords::grid::MaskState state() const;
  int selectionSize() const { return hasSelectedText() ? int(selectedText().size()) : 0; }
  void apply(const std::optional<coords::grid::MaskState>& next);
  void typeText(const QString& text);

  coords::grid::DegreeMaskKind mKind = coords::grid::DegreeMaskKind::Longitude;
};

}  // namespace forms
