#pragma once
// A borderless white text box that floats over a table's current cell as the cell's editor: when the
// current cell changes it takes that cell's text and lies over it, and every change of its text is
// written back into the cell. The cells themselves are not edited in place.

#include <QLineEdit>

class QTableWidget;

namespace forms {

class CellEditBox : public QLineEdit {
  Q_OBJECT
 public:
  /// The box becomes a child of the table's viewport and follows the table's current cell.
  explicit CellEditBox(QTableWidget* table);

  /// Takes the current cell's text and lays the box over the cell (hidden when there is none).
  void followCurrentCell();

 private:
  void writeBack(const QString& text);

  QTableWidget* mTable;
};

}  // namespace forms
