#pragma once
// A combo box whose list opens at least as wide as its widest entry: a box narrower than its entries
// (a long economic type in a narrow field) still shows every entry whole when it drops down.

#include <QComboBox>

namespace ui {

class DropDown : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;

  void showPopup() override;

  /// The width the open list needs to show every entry whole: the widest entry, the list's frame and,
  /// when the list scrolls, its scroll bar.
  static int listWidthFor(const QComboBox* box);
};

}  // namespace ui
