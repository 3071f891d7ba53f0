#pragma once
// The check list window "数据检查": an MDI child of the tool's main window listing the projects of
// one register kind, with ticks, the check run and its results, check marks, row colours, sorting,
// the saved selection and the list export. The logic lives in CheckList, CheckListQuery and
// CheckRun; this window holds the widgets and the commands.

#include "veridane/checks/AreaStrCheck.h"
#include "veridane/checks/CheckList.h"
#include "veridane/checks/CheckListQuery.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTableView;
class QToolBar;
namespace veridane {
struct VeridaneState;
struct CheckState;
}  // namespace veridane

namespace veridane::checks {

class ListGridModel;
class SetPic;
class CheckLookups;
class LoadedOverlapRows;

class DC_Test : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 1017;
  /// From this many ticked rows a run reads the register once instead of querying per record.
  static constexpr int kLoadedRunRows = 200;

  /// Opens the record editor modally on the ticked rows, starting at editSerial.
  using EditorOpener = std::function<void(DC_Test& list, const QString& editSerial)>;
  /// Shows the project finder over the list's rows and gives the chosen line, "" when none.
  using ProjectFinder = std::function<QString(DC_Test& list)>;
  /// The windows of other areas the list opens, given by the session that builds it; an empty
  /// entry leaves its commands disabled (检查修改 and 数据修改; 项目定位).
  struct Services {
    EditorOpener openEditor;
    ProjectFinder findProject;
  };

  DC_Test(VeridaneState& state, CheckState& checks, Services services, QWidget* parent = nullptr);
  ~DC_Test() override;

  /// The window's load: kind 登记矿权, columns and the first fill.
  void open();

  void Init_List_Columns();
  void Load_Project_List();
  void Show_List_Status();
  void Paint_Rows();
  /// Run_Checks with the lookups of the registration database (the overlap search included).
  void Run_Checks();
  void Mark_Checked(bool done);
  void Save_Selection();
  void Load_Selection();

  CheckList& list() { return mList; }
  QTableView* grid() const { return mGrid; }
  QAction* toolAction(const QString& key) const;
  QLabel* statusPanel(int i) const { return mPanels[i]; }
  /// The query of the last fill.
  const BoundSql& lastQuery() const { return mLastQuery; }

  SetPic* settings() const { return mSetPic; }
  QProgressBar* progressBar() const { return mProgress; }

  /// Builds the lookups of a run; tests replace it.
  std::function<std::unique_ptr<CheckLookups>()> makeLookups;

  /// 检查修改 and 数据修改: refuses without ticked rows, else opens the editor and refreshes the list
  /// when it closes.
  void openEditor();

  /// 项目定位: refuses an empty list, else opens the finder and selects the row of the chosen
  /// project, found by the first five characters of the chosen line as 申请序号.
  void findProject();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CheckPara& para();
  std::unique_ptr<CheckLookups> runLookups();
  /// The overlap search of a run; rows: the register read once, or null for a query per search.
  OverlapQuery overlapQuery(const std::shared_ptr<LoadedOverlapRows>& rows);
  void openSettings();
  void closeSettings();
  void buildToolbar();
  void buildPopup();
  void click(const QString& key);
  void showPopup(const QPoint& global);
  void toggleHighlightedTicks();
  void selectRows(int mode);
  void setColourMode(qint16 mode);
  void exportList();
  void chooseCodes();

  VeridaneState& mState;
  CheckState& mChecks;
  Services mServices;
  CheckList mList;
  ListGridModel* mModel = nullptr;
  QToolBar* mToolbar = nullptr;
  QTableView* mGrid = nullptr;
  QProgressBar* mProgress = nullptr;
  QStatusBar* mStatus = nullptr;
  SetPic* mSetPic = nullptr;
  QLabel* mPanels[4] = {};
  QMenu* mPopup = nullptr;
  QHash<QString, QAction*> mActions;
  QAction* mColourItems[3] = {};
  BoundSql mLastQuery;
};

}  // namespace veridane::checks
