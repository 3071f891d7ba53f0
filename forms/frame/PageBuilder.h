#pragma once
// Places the controls of a registration page at fixed positions given in twips, as the pages are laid
// out: labels, single- and multi-line boxes, combo boxes, buttons and frames. Boxes get their tool tip
// (the name the checks' messages use) and their length limit; labels are right-aligned by default.

#include <QRectF>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace forms {

class MultiLineBox;
class FieldTable;

class PageBuilder {
 public:
  /// The standard height of a single-line box, a combo box and a label (twips).
  static constexpr double kRowHeight = 300;

  explicit PageBuilder(QWidget* page) : mPage(page) {}
  QWidget* page() const { return mPage; }

  QLabel* label(const QString& text, double x, double y, double w, double h = kRowHeight,
                Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
  /// A single-line box; maxLength 0 leaves it unlimited.
  QLineEdit* line(double x, double y, double w, const QString& toolTip, int maxLength = 0);
  MultiLineBox* multi(double x, double y, double w, double h, const QString& toolTip, int maxLength = 0);
  QComboBox* combo(double x, double y, double w, bool editable, const QString& toolTip);
  QPushButton* button(const QString& text, double x, double y, double w, double h = 360);
  QGroupBox* frame(const QString& title, double x, double y, double w, double h);

  /// The box of a field-table row (array, index) at the row's rectangle, with its caption label, tool
  /// tip and the table's length limit; a single-line box moves on with Enter like Tab. nullptr (and
  /// nothing built) when the table has no such row or the row has no rectangle.
  QWidget* field(const FieldTable& table, const QString& array, int index);
  /// Only the caption label of a row whose box the screen builds itself; nullptr when it has none.
  QLabel* fieldCaption(const FieldTable& table, const QString& array, int index);

  /// Moves and sizes any widget of the page (twips).
  static void place(QWidget* widget, const QRectF& twips);

 private:
  QWidget* mPage;
};

}  // namespace forms
