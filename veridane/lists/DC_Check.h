#pragma once
// The reconciliation list window "数据核对": an MDI child of the tool's main window listing the
// completed projects of one register, with the filter panel, ticks, reconciled marks, row colours,
// sorting, the saved selection, the list export, the project finder and the check-list viewer. The
// logic lives in ReconcileList and the filter rules of the checks; this window holds the widgets and
// the commands.

#include "veridane/lists/ListSettings.h"
#include "veridane/lists/ReconcileList.h"

#include <QHash>
#include <QWidget>
#include <functional>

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
}  // namespace veridane::checks

namespace veridane::lists {

struct ListState;

class DC_Check : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = listHelpTopic(ListKind::CheckList);

  /// The check-list viewer on the ticked rows (in list order, every column as the grid holds them;
  /// delineation true for the 划定矿区范围 layout), shown modally.
  using CheckListViewer = std::function<void(const QList<QStringList>& tickedRows, bool delineation, QWidget* parent)>;

  /// showCheckList: the viewer the session gives; empty leaves 核对清单 disabled.
  DC_Check(VeridaneState& state, CheckState& checks, ListState& lists, CheckListViewer showCheckList,
           QWidget* parent = nullptr);
  ~DC_Check() override;

  /// The window's load: Init_List_Para, Init_Columns and the first Load_List.
  void open();

  void Init_List_Para();
  void Init_Columns();
  void Load_List();
  void Color_Rows();
  void Show_Status();
  /// Marks (true) or unmarks the highlighted rows as reconciled.
  void Mark_Rows(bool reconciled);
  void Save_Selection();
  void Load_Selection();
  /// 项目定位: refuses an empty list, else opens the finder and selects the chosen project's row.
  void findProject();
  /// 核对清单: refuses without ticked rows, else opens the check-list viewer on the ticked rows.
  void openCheckList();
  /// 全选, 全选-不含已核对, 全不选 (0, 1, 2).
  void selectRows(int mode);
  void setColourMode(qint16 mode);
  /// The tick column's click: every highlighted whole row turns its tick over.
  void toggleHighlightedTicks();

  /// The finder's chosen line over the list's rows; tests replace it.
  std::function<QString(const QList<QStringList>& rows, bool delineation)> findKey;

  ReconcileList& list() { return mList; }
  QTableView* grid() const { return mGrid; }
  QAction* toolAction(const QString& key) const { return mActions.value(key); }
  QLabel* statusPanel(int i) const { return mPanels[i]; }
  checks::SetPic* settings() const { return mSetPic; }
  QProgressBar* progressBar() const { return mProgress; }
  /// Enables the pop-up entries for the highlighted rows as the right button does before showing it.
  void updatePopupEntries();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CheckPara& para();
  void buildToolbar();
  void buildPopup();
  void click(const QString& key);
  void openSettings();
  void closeSettings();
  void settingsConfirmed();
  void exportList();

  VeridaneState& mState;
  CheckState& mChecks;
  ListState& mLists;
  CheckListViewer mShowCheckList;
  ReconcileList mList;
  checks::ListGridModel* mModel = nullptr;
  QToolBar* mToolbar = nullptr;
  QTableView* mGrid = nullptr;
  QProgressBar* mProgress = nullptr;
  QStatusBar* mStatus = nullptr;
  checks::SetPic* mSetPic = nullptr;
  QLabel* mPanels[4] = {};
  QMenu* mPopup = nullptr;
  QHash<QString, QAction*> mActions;
  QAction* mColourItems[3] = {};
};

/// The titles and left margins the check list takes by the register (核对矿权性质).
QString checkListTitle(qint16 kind);
float checkListLeftMargin(qint16 kind);

}  // namespace veridane::lists
