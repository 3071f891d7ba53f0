#pragma once
// The rights list window "矿权清单": the list of the completed registrations or delineations as the
// printed pages of an A3 or A4 landscape sheet. 生成 builds the list, 复位 clears it, the page buttons
// turn the pages, 设置 opens the page settings, 打印 prints the pages chosen there and 保存 writes the
// list to a spreadsheet. The kind comes from 核对矿权性质 of the work context's parameter set.

#include "veridane/lists/ListDocument.h"
#include "veridane/lists/ListSettings.h"
#include "veridane/lists/RightsListPages.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QScrollArea;
class QProgressBar;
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

class DC_List : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = listHelpTopic(ListKind::RightsList);

  DC_List(VeridaneState& state, CheckState& checks, ListState& lists, QWidget* parent = nullptr);
  ~DC_List() override;

  /// The toolbar's keys: RUN, RESET, SAVE, PAGE_STA, PAGE_END, PAGE_UP, PAGE_DN, PSET, PRINT, QUIT, HELP.
  void click(const QString& key);
  QAction* action(const QString& key) const { return mActions.value(key); }
  /// Status bar panel 1 to 4.
  QString panelText(int panel) const;
  const ListDocument& document() const { return mDoc; }
  RightsKind kind() const;
  /// The printer to print on (the window makes its own when none is given).
  void setPrinter(printing::ProgramPrinter* printer) { mPrinter = printer; }

 private:
  CheckPara& para();
  ListSet& listSet() { return mLists.set(ListKind::RightsList); }
  ListPageState& pages() { return mLists.page; }
  void setPanel(int panel, const QString& text);
  void applyPaper();
  void clearList();
  void runQuery();
  void turnPage(const QString& key);
  void showPage();
  void resetPageButtons();
  void openSettings();
  void printList();
  void quit();
  printing::ProgramPrinter& printer();

  VeridaneState& mState;
  CheckState& mChecks;
  ListState& mLists;
  ListDocument mDoc;
  RightsPaper mPaper;
  QToolBar* mToolbar;
  QProgressBar* mProgress;
  QHash<QString, QAction*> mActions;
  QScrollArea* mViewport;
  ListPageView* mPageView;
  QLabel* mPanels[4] = {};
  printing::ProgramPrinter* mPrinter = nullptr;
  std::unique_ptr<printing::ProgramPrinter> mOwnPrinter;
};

}  // namespace veridane::lists
