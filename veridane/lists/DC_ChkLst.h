#pragma once
// The check-list viewer "Veridane清单": the reconciliation check list of the projects ticked in the
// reconciliation list, laid out on numbered pages exactly as they print, with paging, the page
// settings, printing of a page range and the spreadsheet export. All pages are built when the
// window opens (and again after a change of paper); a page move only shows another page.

#include "veridane/lists/CheckSheetPages.h"
#include "veridane/lists/ListSettings.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QScrollArea;
class QToolBar;
namespace veridane {
struct CheckPara;
struct CheckState;
struct VeridaneState;
}  // namespace veridane

namespace printing {
class ProgramPrinter;
}

namespace veridane::lists {

class ListPageView;

class DC_ChkLst : public QDialog {
  Q_OBJECT
 public:
  /// tickedRows: the ticked rows of the reconciliation list in its order, every cell as the list
  /// holds it (column 0 the tick "√"; other rows are skipped). delineationLayout: the list shows
  /// 划定矿区范围. The whole list is built here.
  DC_ChkLst(const QList<QStringList>& tickedRows, bool delineationLayout, VeridaneState& state, CheckState& checks,
            ListState& lists, QWidget* parent = nullptr);
  ~DC_ChkLst() override;

  /// The program's printer (not owned); without one PRINT makes one of the window's own.
  void setPrinter(printing::ProgramPrinter* printer) { mPrinter = printer; }

  /// The toolbar's click: every button is dispatched by its key (SAVE, PAGE_STA, PAGE_END,
  /// PAGE_UP, PAGE_DN, PSET, PRINT, QUIT, HELP).
  void click(const QString& key);

  /// Fills every page from the ticked rows and shows the first (the progress bar runs once the
  /// window has loaded).
  void Fill_Pages();
  /// Mode 0 places the grids of the page shown at the margins and draws the page; any other mode
  /// only redraws it (title and page number).
  void Show_Page(int mode);

  /// The settings dialog of PSET; returns what changed (0 nothing, 1 layout, 2 paper). Tests replace it.
  std::function<quint8()> runSettings;

  const CheckSheetPages& sheet() const { return mSheet; }
  QAction* toolAction(const QString& key) const { return mActions.value(key); }
  /// Status panel i, 1 … 3: the page shown, the paper, today's date.
  QLabel* statusPanel(int i) const { return mPanels[i - 1]; }
  ListPageView* page() const { return mPage; }

 private:
  void buildWindow();
  void load();
  void applyPaper();
  void buildAll();
  void fitPage();
  void setPageButtons();
  void movePage(int target);
  void openSettings();
  void printList();
  printing::ProgramPrinter& printer();
  CheckPara& para();
  ListSet& set();

  QList<QStringList> mRows;
  bool mDelineation;
  VeridaneState& mState;
  CheckState& mChecks;
  ListState& mLists;
  CheckSheetPages mSheet;
  bool mLoaded = false;
  printing::ProgramPrinter* mPrinter = nullptr;
  std::unique_ptr<printing::ProgramPrinter> mOwnPrinter;
  QToolBar* mToolbar = nullptr;
  QProgressBar* mProgress = nullptr;
  QScrollArea* mView = nullptr;
  QWidget* mPageHost = nullptr;
  ListPageView* mPage = nullptr;
  QLabel* mPanels[3] = {};
  QHash<QString, QAction*> mActions;
};

}  // namespace veridane::lists
