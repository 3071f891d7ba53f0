#pragma once
// The frame the three error windows share: a read-only grid with bold italic headings, rows of
// 440 twips, a row of controls beneath it, and the spreadsheet export of the grid.

#include <QDialog>
#include <QList>
#include <QStringList>

class QHBoxLayout;
class QProgressBar;
class QTableWidget;

namespace veridane::checks {

class ErrorWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ErrorWindow(const QString& caption, QWidget* parent = nullptr);

  QTableWidget* grid() const { return mGrid; }
  /// Lays the grid out: headings, widths in twips, centred or left columns, and the rows.
  void setTable(const QStringList& headings, const QList<int>& widthsTwips, const QList<bool>& leftColumns,
                const QList<QStringList>& rows);
  /// Makes row r current, selected to the last column and scrolled to the top.
  void selectRow(int r);
  /// The grid as shown, to a workbook chosen in the save dialog; a cancel or failure ends silently.
  void exportGrid(const QString& title, qint16 kind);

 protected:
  QHBoxLayout* controls() const { return mControls; }

 private:
  QTableWidget* mGrid;
  QHBoxLayout* mControls;
  QProgressBar* mProgress;
  QList<int> mWidths;
};

}  // namespace veridane::checks
