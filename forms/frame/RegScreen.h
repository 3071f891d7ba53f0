#pragma once
// The frame of the registration screens (new registration, change, extension, transfer,
// cancellation, delineation, planning areas): an MDI child with the toolbar, the column chooser, the
// application list with its new-application entry and 返回受理, the splitter, the tab strip over the
// scrolled pages and the status bar; its modes (pending, selection, browse), the list and the
// choice of a row with the save question, the open flag and cascade placement, and the closing.
//
// A screen derives from it, passes its RegScreenConfig, builds its pages into page(i) and supplies
// its record procedures (Show_Rec, Clear_Text, Check01, Save_Data) and its own commands.
//
// Opening: the opener sets the hand-over state (regBrowse, querySelection), adds the screen to the
// MDI area and calls load(); closing runs the Unload (the save question may keep the window open).

#include "common/core/cases/CaseDraft.h"
#include "common/core/cases/RecordStore.h"
#include "common/core/db/CaseSerial.h"
#include "common/core/db/DbError.h"
#include "common/core/db/Record.h"
#include "forms/frame/RecordSelection.h"
#include "forms/frame/RegScreenConfig.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace forms {

class AppList;
class LeaveCheck;
class PageHost;
}  // namespace forms

class QComboBox;
class QPushButton;

namespace forms {

class RegShell;
class RegToolbar;
class Splitter;
class StatusPanels;

class RegScreen : public QWidget {
  Q_OBJECT
 public:
  RegScreen(RegShell& shell, RegScreenConfig config, QWidget* parent = nullptr);
  ~RegScreen() override;

  /// The window's Load: takes the mode from the hand-over state, sets the open flag, places the window
  /// in its MDI area (when it is in one), runs the screen's own load steps and lists the rows. Runs
  /// once; a window shown without it runs it when it is first shown.
  void load();

  // --- The frame's operations ---
  /// Rebuilds the list for the mode (pending or not) with the column, and reselects the shown case
  /// (currentSerial) or else the first entry, which shows it.
  void Load_List(const QString& column, bool pending);
  /// Adds the rows of one query to the list (column text, 申请序号 as data); falls back to the archive
  /// table when the case table gives no row and the screen has one. False when the query failed.
  bool Fill_List(const QString& column, const QString& table, const QString& where, const QVariantList& params);
  /// Fits a page into the viewport and sets the scroll bars.
  void adjust_pic(int page);
  /// Selects a list entry as code does, which runs the list's choice (with its save question).
  void selectListEntry(int index);
  /// Selects the tab of a key and runs the page switch, as a click on the tab does.
  void selectTab(const QString& key);
  /// The page switch for the selected tab.
  void pageSwitch();
  /// Gives the focus to the first box of the page shown, else the list, else the screen.
  void keepFocusOnPage(int pageIndex);
  /// The window's layout (Resize).
  void layoutWindow();
  /// Closes the window (退出); its Unload may keep it open.
  void closeScreen();

  // --- Edit state ---
  /// An edit of a box: the record is modified and SAVE enabled (not while the frame fills the boxes,
  /// not in browse mode, and in selection mode only when the screen counts such edits).
  void markModified();
  /// Sets the modified flag and SAVE together.
  void setModified(bool modified);
  bool isModified() const { return mModified; }
  /// True while the frame puts a row into the boxes or clears them (Show_Rec, Clear_Text).
  bool isFilling() const { return mFilling; }
  /// Edits of review boxes count only after the first row was shown and not while one is shown.
  bool isTracking() const { return mTracking && !mFilling; }

  /// The one store of the case screens: the draft of the record into the screen's case table, whole
  /// or not at all (RecordStore::save, which also accepts a new case today). A failure is shown;
  /// the outcome says what was decided, the acceptance text among it.
  casestore::SaveOutcome storeDraft(qint32 serial, const casestore::CaseDraft& draft);
  /// The end of a Save_Data over the store's outcome: acceptBox shows the acceptance text the store
  /// decided, and serial becomes the stored 申请序号 (-1 after a failed insert, the entry of a new
  /// application; kept after a failed update). True when stored.
  static bool takeOutcome(const casestore::SaveOutcome& saved, qint32& serial, QWidget* acceptBox = nullptr);

  // --- State ---
  RegShell& shell() const { return mShell; }
  const RegScreenConfig& config() const { return mConfig; }
  /// mCurSqxh: the 申请序号 of the case shown; 0 none, -1 the new application (no row yet).
  db::CaseSerial currentSerial() const { return mCurSqxh; }
  void setCurrentSerial(db::CaseSerial serial) { mCurSqxh = serial; }
  qint16 projectType() const { return mProjType; }  // mProjType
  void setProjectType(qint16 type) { mProjType = type; }
  bool isPending() const { return mPending; }  // mPending
  bool isSelectionMode() const { return !mPending && !mBrowse; }
  bool isBrowse() const { return mBrowse; }
  const RecordSelection& where() const { return mWhere; }  // mWhere
  int listIndex() const { return mListIndex; }             // mListIndex

  // --- Controls ---
  RegToolbar* toolbar() const { return mToolbar; }
  QComboBox* columnChooser() const { return mCombo2; }
  QWidget* listPanel() const { return mPic3; }
  AppList* list() const { return mList; }
  QPushButton* returnButton() const { return mCommand2; }
  Splitter* splitter() const { return mSplitter; }
  PageHost* pages() const { return mPages; }
  QWidget* page(int index) const;
  StatusPanels* statusPanels() const { return mStatus; }
  LeaveCheck* leaveChecks() const { return mLeaveChecks; }

  /// Sets every toolbar button's enabled state from the mode, the modified flag and the commands
  /// that exist.
  void refreshToolbar();
  /// Whether the toolbar button of a key can be clicked now.
  bool isCommandEnabled(const QString& key) const;
  /// Runs the command of a toolbar key when its button can be clicked, as a click on it does. The frame
  /// runs OPEN, SAVE, Find, Exit, Help and the file part of ReadDisk; Delete, Map, Check and Print
  /// go to the screen's hooks below, a key of the screen's own to runOwnCommand.
  void runCommand(const QString& key);

 protected:
  // --- What a screen supplies ---
  /// The screen's own load steps, run after the mode, the flag and the placement and before the
  /// toolbar and the list (lists, trees, pickers). selection tells whether the window opens on a
  /// handed-over selection.
  virtual void loadScreen(bool selection) { Q_UNUSED(selection); }
  /// Shows a row of the case table (or the archive) in the boxes.
  virtual void Show_Rec(const db::Record& row) = 0;
  /// Empties the boxes for a new application.
  virtual void Clear_Text() = 0;
  /// The checks before saving; false has said why.
  virtual bool Check01() { return true; }
  /// Stores the boxes: inserts when serial is below 1 (and sets it to the new 申请序号) or updates.
  /// True when the row is stored; on false the record stays modified.
  virtual bool Save_Data(qint32& serial) = 0;
  /// The name of the case shown, for status panel 2 (the mine name box).
  virtual QString statusName() const { return {}; }
  /// The page of a key has been shown by the page switch (summaries, redraws).
  virtual void pageShown(const QString& key) { Q_UNUSED(key); }
  /// The new-application entry was chosen (after the first tab was shown, before Clear_Text).
  virtual void newApplicationChosen() {}
  /// A stored case of the list is shown in the boxes and is the current case.
  virtual void caseShown() {}
  /// Selection mode entered (true) or left for pending mode by 返回受理 (false): the screen's own
  /// buttons and controls.
  virtual void selectionModeChanged(bool selection) { Q_UNUSED(selection); }
  /// The window opens as the read-only viewer: disable what the viewer must not change.
  virtual void browseModeEntered() {}
  /// The screen's own steps of the Unload, after the save question (menu entries, other windows).
  virtual void unloadScreen() {}
  /// Whether the command of a key can be given at all (the window it needs exists). The frame decides
  /// for the standard commands; a screen overriding this decides for its own keys and calls the base.
  virtual bool commandAvailable(const QString& key) const;
  /// The screen's part of the standard commands (撤单, 图查询, 查重叠, 打印); called only while the
  /// button can be clicked.
  virtual void deleteCase() {}
  virtual void showOnMap() {}
  virtual void checkArea() {}
  virtual void printCase() {}
  /// A button of the screen's own (a key that is no RegCommand).
  virtual void runOwnCommand(const QString& key) { Q_UNUSED(key); }
  /// Reads a submission file (the working copy) into a new case; false when this screen cannot.
  virtual bool Readfile(const QString& path) {
    Q_UNUSED(path);
    return false;
  }
  virtual bool canReadFiles() const { return false; }

  // --- Pieces the screens' commands share ---
  enum class Reselect { Position, Serial };
  /// The save question before a command that leaves the record ("此次修改需保存吗?"): Yes saves
  /// (checks first) and reselects by position or by serial, No drops the edits' modified state,
  /// Cancel stops. False: the command stops.
  bool resolveEditsBeforeCommand(Reselect how);
  /// Asks the save question and, on Yes, checks and saves. Answer::Stay when the user cancelled or
  /// the record could not be saved.
  enum class EditOutcome { Saved, Dropped, Stay };
  EditOutcome askAndSave();
  /// Reselects after the entry at position p was removed: the entry at p, or the one before it when p
  /// is past the end or is the new-application entry.
  void reselectAfterRemoval(int p);
  /// 图查询 and 查重叠 of a case screen: the current case and the coordinates the grid holds handed
  /// over (its 申请序号, the grid's coordinates and the screen's table) after the save question; then the
  /// map window, or the district check, the overlap window and the map window closed.
  void mapOrCheckCommand(bool check, const QString& gridCoordinates);
  /// The start of 撤单: "请在左边选择需撤销的<what>。" when nothing is chosen (申请, or 项目 for the planning
  /// areas), nothing for the new-application entry, then the question "确实要撤销 …?". The chosen
  /// position when the clerk said Yes.
  std::optional<int> askWithdrawal(const QString& what = QStringLiteral("申请"));
  /// The price rows to withdraw with a case: on an upgraded database, for a licence number that is not
  /// blank, asks "是否一并删除采矿权价款中许可证号为[…]的数据?"; the licence on Yes, else empty.
  QString askWithdrawPrices(const QString& licence);
  /// 打印责任书 (index 0: the approval table) or 打印许可证 (index 2: the licence) of the approval page, on the
  /// case the print texts describe; nothing while the print dialog does not exist. Refused without a
  /// stored case (printsStoredCase).
  void printApprovalDocument(int index);
  /// Whether a stored case stands behind a print: the new-application entry, or no entry, has none,
  /// and the print is refused with "请保存当前编辑内容后再打印!" (or the refusal given).
  bool printsStoredCase(const QString& refusal = QStringLiteral("请保存当前编辑内容后再打印!"));
  /// The fee screens of the approval page (价款 index 0, 收据 index 1) for the case's licence number.
  void feeScreenCommand(int index, const QString& licence);
  /// Writes status panels 1 to 3 for the entry shown.
  void writeRecordStatus();
  /// Shows a database failure: "错误代码: ", the number, a line break and the driver's text.
  void reportDbError(const db::DbResult& error);

  /// Enters selection mode on a selection (OPEN, or a handed-over one at load) and lists its rows.
  void enterSelectionMode(const RecordSelection& selection);
  /// 返回受理: back to the pending list.
  void returnToPending();

  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  /// A window shown before anyone called load() loads now.
  void showEvent(QShowEvent* event) override;

 private:
  void buildFrame();
  void placeWindow();
  /// Grows a window opened smaller than its largest page, within the main window's area of windows,
  /// until every page shows whole; never below its designed size.
  void growToShowPages();
  reglayout::FrameInput frameInput() const;
  void init_Toolbar();
  void columnChosen();
  void listClicked();
  void showEntry(int index);
  bool unload();
  void applyListPanelLayout();
  void splitterDropped(int xPixels);
  QWidget* outerWidget();
  void commandReadDisk();
  void commandOpen();
  void commandSave();
  void commandFind();

  RegShell& mShell;
  RegScreenConfig mConfig;

  RegToolbar* mToolbar = nullptr;
  QComboBox* mCombo2 = nullptr;
  QWidget* mPic3 = nullptr;
  AppList* mList = nullptr;
  QPushButton* mCommand2 = nullptr;
  Splitter* mSplitter = nullptr;
  PageHost* mPages = nullptr;
  StatusPanels* mStatus = nullptr;
  LeaveCheck* mLeaveChecks = nullptr;

  db::CaseSerial mCurSqxh;
  bool mModified = false;
  bool mPending = true;
  bool mBrowse = false;
  RecordSelection mWhere;
  qint16 mProjType = 0;
  int mListIndex = 0;
  bool mTracking = false;  // mTrackSP: a row has been shown
  bool mFilling = false;
  bool mLoaded = false;
  bool mUnloaded = false;
  double mPic3Width = 1965;  // twips
};

}  // namespace forms
