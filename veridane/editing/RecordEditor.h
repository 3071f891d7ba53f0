#pragma once
// The frame of the tool's two record editors (DC_Modify, DC_ModifyHD): the toolbar with save,
// refresh, stepping, page printing, history, closing and help; the tab strip over the scrolled
// pages; the error panel (error list and the details of the chosen error) beside them; the status
// bar; the stepping through the ticked projects; the change marks of the boxes; the colouring of
// captions by the check result. What differs between the editors (table, pages, display, checks,
// save) comes from the subclass.

#include "common/core/db/Record.h"
#include "veridane/checks/ErrList.h"
#include "veridane/checks/RecordChecks.h"
#include "veridane/editing/AreaSketch.h"
#include "veridane/editing/ProjectList.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>
#include <memory>

namespace veridane {
class AreaFlexGrid;
class AreaSketchPage;
}  // namespace veridane
namespace forms {
class FieldTable;
}  // namespace forms
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QToolBar;
namespace veridane {
struct VeridaneState;
struct CheckState;
}  // namespace veridane
namespace printing {
class ProgramPrinter;
}
namespace veridane::checks {
class CheckList;
class CheckLookups;
struct RecordCheckContext;
}  // namespace veridane::checks

namespace veridane::editing {

class EditorSheet;
struct SheetLayout;

class RecordEditor : public QDialog {
  Q_OBJECT
 public:
  /// Builds the lookups of the record checks (the check list's); empty: no checks run.
  using LookupsFactory = std::function<std::unique_ptr<checks::CheckLookups>()>;
  /// Shows the history of a record (licence, 申请序号, kind 1 registered or 2 archived) over parent.
  using HistoryOpener = std::function<void(QWidget* parent, const QString& licence, const QString& serial, int kind)>;
  /// Shows the project picker and gives the chosen 许可证号, "" when none.
  using ProjectPicker = std::function<QString(QWidget* parent)>;
  /// What the editors of one session share: the windows of other areas they open, given by the
  /// session (an empty entry leaves its buttons disabled), and the area sketch's options, which
  /// one editor hands on to the next.
  struct Services {
    HistoryOpener openHistory;  // 项目追溯
    ProjectPicker pickProject;  // the related-licence buttons
    SketchOptions sketchOptions;
  };

  /// services is not owned and must outlive the editor.
  RecordEditor(VeridaneState& state, CheckState& checks, Services& services, checks::CheckList& list,
               LookupsFactory makeLookups, QWidget* parent = nullptr);
  ~RecordEditor() override;

  /// The window's load: the ticked projects of the check list, starting at editSerial, and the first
  /// project read, checked and shown.
  void start(const QString& editSerial);

  ProjectList& projects() { return mProjects; }
  bool modified() const { return mModified; }
  /// The toolbar button or print-menu entry of a key ("SAVE", "NEXT", "BASE" ...).
  QAction* toolAction(const QString& key) const;
  QTabBar* tabs() const { return mTabs; }
  QListWidget* errorList() const { return mErrorList; }
  QPlainTextEdit* errorDetail(int i) const { return mErrTxt[i]; }
  QLabel* statusPanel(int i) const { return mPanels[i]; }
  /// The captions of the pages, coloured and emboldened by the check result.
  const QList<QLabel*>& captionLabels() const { return mCaptions; }
  /// A box of the field table by its array and index (KnTxT, KnCOM ...); nullptr if none.
  QWidget* box(const QString& array, int index) const;
  AreaFlexGrid* grid() const { return mGrid; }
  AreaSketchPage* sketchPage() const { return mSketch; }
  QPushButton* overlapButton() const { return mOverlapCmd; }
  /// The row shown last.
  const db::Record& record() const { return mRecord; }

  /// The printer of the page printing (tests give one that writes a PDF); by default the system's.
  void setPrinter(printing::ProgramPrinter* printer) { mPrinter = printer; }

  /// The toolbar's actions (also run by tests): save, refresh, stepping, close.
  void click(const QString& key);
  /// Ask_Save: "是否保存数据？" when the project was edited; false when the clerk wants to save and
  /// the input check refuses or the save fails (the caller stays on the project).
  bool Ask_Save();
  /// Reload_Record: reads the shown project again, runs the record checks and shows it; false when
  /// the row could not be read (the screen keeps the project before).
  bool Reload_Record();
  /// The click on a line of the error list.
  void errorClicked(int row);

  /// The shown project left the register: it leaves the check list and this editor's list; the next
  /// one is shown, or the editor closes when it was the last.
  void dropCurrentProject();

  /// The click of ReadC: fills the coordinate grid from a coordinate file, as an edit of the project.
  /// False (with a message) when the file cannot be read or holds no coordinates; the grid is kept.
  bool readCoordFile(const QString& path);

  /// The error panel's width (twips): at most 3000; the page area takes the rest.
  void setErrorPanelWidth(int width);
  int errorPanelWidth() const;
  /// The error list's height (twips), held to the panel's height less 2500.
  void setErrorListHeight(int height);
  int errorListHeight() const;

 protected:
  /// A page of the tab strip, in order.
  void addPage(const QString& key, const QString& caption, QWidget* page);
  /// The captions the check result colours (their tool tips name the columns).
  void addCaptions(const QList<QLabel*>& labels) { mCaptions << labels; }
  /// The print menu's entries (key, caption); none: no print button.
  void setPrintEntries(const QList<QPair<QString, QString>>& entries);
  QWidget* page(int tab) const;
  void selectTab(int tab);
  /// Every edit of a box calls this: the project is modified, SAVE enabled.
  void setModified();
  void watchBox(QWidget* box);

  /// Change marks: the save writes the marked boxes.
  void markBox(QWidget* box) { mMarks[box] += 1; }
  bool marked(QWidget* box) const { return mMarks.value(box) > 0; }
  void unmarkBox(QWidget* box);
  void clearMarks() { mMarks.clear(); }

  /// Colours every caption that names the field (see captionNames); bold on request.
  void markCaptions(const QString& field, const QColor& colour, bool bold, bool exact = false);
  void resetCaptions();

  // --- Pages shared by both editors ---
  void setFields(std::unique_ptr<forms::FieldTable> fields);
  const forms::FieldTable& fields() const { return *mFields; }
  /// Places the table's boxes of a page on a sheet, watches their edits and takes its captions.
  void placeSheet(EditorSheet* sheet, int page);
  /// The page " 区域简图 ": its captions and boxes (table page) above the sketch of the grid.
  AreaSketchPage* buildAreaPage(const SheetLayout& captions, int page);
  /// The page " 区域坐标 ": the format list, the overlap-sketch button and the grid.
  QWidget* buildCoordsPage();
  /// The button ">>" that drops the district tree under the district box.
  void addDistrictButton(EditorSheet* sheet, const QRectF& twips, QWidget* districtBox);

  // --- Display, marks and checks of the boxes ---
  /// The record checks of a row of the editor's kind.
  using RowCheck = checks::RecordCheckOutcome (*)(const checks::RecordCheckContext&, const db::Record&, ErrList&);
  /// Reads the shown row of a table by 申请序号 (the first by orderBy) and runs the checks; false
  /// (message shown) when it cannot be read.
  bool readRow(const QString& table, const QString& orderBy, ErrList& errors, RowCheck check);
  /// After a save: a failure shows "保存项目信息失败..." and keeps the edits, their marks and SAVE;
  /// a success clears the marks and SAVE. Returns whether it saved.
  bool finishSave(const db::DbResult& saved);
  /// A statement the database refused: the window's own text with the driver's number and message in
  /// the box ("错误"), and the same on one record line of the operation log.
  void reportDbFailure(const QString& text, const db::DbResult& failure);
  /// Empties every box of the table.
  void clearBoxes();
  /// The text boxes of an array from the row (long texts last); 项目类型 as its kind word.
  void showTextBoxes(const QString& array, const QString& table);
  /// The mineral combo: its code with the name, and the unit captions (tool tips unitTip and, two
  /// characters shorter, totalTip) from the mineral's design-scale unit.
  void showMineral(QComboBox* combo, const QString& unitTip, const QString& totalTip);
  /// The grid from 区域坐标; the format list only for a row without coordinates.
  void showGrid();
  /// Marks the text boxes of an array that differ from the row (项目类型 never).
  void markTextBoxes(const QString& array, const QString& table);
  /// Checks the marked text boxes of an array (not the extents); false after showing the refusal.
  bool checkMarkedTexts(const QString& array, const QString& table, bool columnFirst);
  /// Marks the grid when it was edited and differs from the row; false when its check refuses.
  bool markGrid();
  /// The overlaps found by the last check (the overlap sketch draws them).
  QList<OverlapItem> mOverlaps;
  db::Record mRecord;

  /// Reads the shown project's row and runs the record checks; false (message shown) when the row
  /// cannot be read.
  virtual bool readProject(ErrList& errors) = 0;
  /// Shows the row read last with its check result.
  virtual void showProject(const ErrList& errors) = 0;
  /// Check_Input: marks the changed boxes and checks the edited ones.
  virtual bool checkInput() = 0;
  /// Writes the marked boxes in one transaction; false (message shown) on a failure.
  virtual bool saveProject() = 0;
  /// The tab an error chosen in the list brings into view, with its highlighting; -1 none.
  virtual int showErrorPlace(const ErrDesc& entry) = 0;
  /// Prints a page of the print menu.
  virtual void printPage(const QString& key) { Q_UNUSED(key); }
  /// Prints a page as it lies on screen: a sheet with its rules, or the sketch page with the sketch;
  /// the job is named after the page.
  void printSheet(EditorSheet* sheet, const QString& pageName);
  void printSketchPage();
  /// Hides the open pop-ups before a toolbar action.
  virtual void closePopups() {}
  /// The click of 项目追溯 (enabled by an editor that traces).
  virtual void traceProject() {}
  /// The status bar's third panel after the load.
  virtual QString kindText() const = 0;
  /// The record kind word of the list (the check list's 核对矿权性质).
  qint16 registerKind() const;

  /// The error list: one line per found code in the catalogue; the catalogue entries in order.
  QList<const ErrDesc*> fillErrorList(const ErrList& errors);
  void showStatus(const QString& name);
  /// Enables the stepping buttons by the position; with clean, also disables SAVE and clears the
  /// modified flag.
  void Set_Nav_Buttons(bool clean = true);
  /// The window's help context number.
  virtual int helpContext() const = 0;

  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  VeridaneState& mState;
  CheckState& mChecks;
  Services& mServices;
  checks::CheckList& mList;
  bool mFilling = false;

 private:
  void buildToolbar();
  void buildErrorPanel();
  void step(const QString& key);
  /// The shown page placed in its area, 100 twips in from the top and left.
  void fitPage();
  int twips(int pixels) const;

  LookupsFactory mMakeLookups;
  printing::ProgramPrinter* mPrinter = nullptr;
  std::unique_ptr<printing::ProgramPrinter> mOwnPrinter;
  ProjectList mProjects;
  bool mModified = false;
  bool mClosing = false;
  QString mTabKey;
  QToolBar* mToolbar = nullptr;
  QHash<QString, QAction*> mActions;
  QTabBar* mTabs = nullptr;
  QScrollArea* mScroll = nullptr;
  QStackedWidget* mPages = nullptr;
  QWidget* mPageHolder = nullptr;
  QSplitter* mPanel = nullptr;
  bool mListDropped = false;  // the list keeps the height the clerk gave it
  QSplitter* mSplitter = nullptr;
  QListWidget* mErrorList = nullptr;
  QPlainTextEdit* mErrTxt[4] = {};
  QLabel* mPanels[4] = {};
  QList<QLabel*> mCaptions;
  QHash<QWidget*, int> mMarks;
  std::unique_ptr<forms::FieldTable> mFields;
  QHash<QString, QWidget*> mBoxes;
  AreaFlexGrid* mGrid = nullptr;
  AreaSketchPage* mSketch = nullptr;
  QComboBox* mAreaCom = nullptr;
  QPushButton* mOverlapCmd = nullptr;
};

}  // namespace veridane::editing
