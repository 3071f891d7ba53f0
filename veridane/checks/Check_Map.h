#pragma once
// The overlap sketch window "简图": the checked project (red) and the projects overlapping it (dark
// blue) from the overlap list, drawn to scale in one frame, with a legend in which each area is
// hidden or shown and recoloured; 打 印 prints the sketch. The window stays square; changes last as
// long as the window.

#include "veridane/checks/OverlapSketch.h"

#include <QDialog>
#include <functional>
#include <optional>

class QPushButton;
class QTableWidget;

namespace printing {
class ProgramPrinter;
}

namespace veridane::checks {

class Check_Map : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 29;
  /// list: the last overlap search's list (entry 0 the checked project). printer: the program's printer (not owned;
  /// null makes one of the window's own).
  explicit Check_Map(const QList<OverlapItem>& list, printing::ProgramPrinter* printer = nullptr,
                     QWidget* parent = nullptr);
  ~Check_Map() override;

  const OverlapSketch& sketch() const { return mSketch; }
  QTableWidget* legend() const { return mBGlist; }
  QWidget* picture() const { return mMinePic; }
  QPushButton* button(int i) const { return mCommand1[i]; }

  /// A mouse-down on a legend cell (row 1 … , column 0 … 7) with the left button or another.
  void legendPressed(int row, int column, bool leftButton);
  /// The print command of 打 印.
  void Print_Sketch();

  /// The colour chooser; nullopt when cancelled. Tests replace it.
  std::function<std::optional<QColor>(const QColor& initial)> chooseColour;
  /// Paper handled by the user.
  bool paperManual = false;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill_Legend();
  void layoutControls();

  QList<OverlapItem> mList;
  OverlapSketch mSketch;
  printing::ProgramPrinter* mPrinter;
  std::unique_ptr<printing::ProgramPrinter> mOwnPrinter;
  QWidget* mMinePic = nullptr;
  QTableWidget* mBGlist = nullptr;
  QPushButton* mCommand1[3] = {};
  bool mSquaring = false;
};

}  // namespace veridane::checks
