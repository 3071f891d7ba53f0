#pragma once
// The frame of the tool's two record editors (DC_Modify, DC_ModifyHD): the toolbar with save,
// refresh, stepping, page printing, history, closing and help; the tab strip over the scrolled
// pages; the error panel (error list and the details of the chosen error) beside them; the status
// bar; the stepping through the ticked projects; the change marks of the boxes; the colouring of
// captions by the check result. What differs between the editors (table, pages, display, checks,
// save) comes from the subclass.

#include "veridane/checks/ErrList.h"
#include "veridane/editing/ProjectList.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QAction;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QToolBar;
struct VeridaneState;
struct CheckState;
namespace checks {
class CheckList;
}

namespace editing {

class RecordEditor : public QDialog {
  Q_OBJECT
 public:
  RecordEditor(VeridaneState& state, CheckState& checks, checks::CheckList& list, QWidget* parent = nullptr);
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

  /// The toolbar's actions (also run by tests): save, refresh, stepping, close.
  void click(const QString& key);
  /// Ask_Save: "是否保存数据？" when the project was edited; false when the clerk wants to save and
  /// the input check refuses (the caller stays on the project).
  bool Ask_Save();
  /// Reload_Record: reads the shown project again, runs the record checks and shows it; false when
  /// the row could not be read (the screen keeps the project before).
  bool Reload_Record();
  /// The click on a line of the error list.
  void errorClicked(int row);

  /// The shown project left the register: it leaves the check list and this editor's list; the next
  /// one is shown, or the editor closes when it was the last.
  void dropCurrentProject();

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
  /// Hides the open pop-ups before a toolbar action.
  virtual void closePopups() {}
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

  void closeEvent(QCloseEvent* event) override;

  VeridaneState& mState;
  CheckState& mChecks;
  checks::CheckList& mList;
  bool mFilling = false;

 private:
  void buildToolbar();
  void buildErrorPanel();
  void step(const QString& key);

  ProjectList mProjects;
  bool mModified = false;
  bool mClosing = false;
  QString mTabKey;
  QToolBar* mToolbar = nullptr;
  QHash<QString, QAction*> mActions;
  QTabBar* mTabs = nullptr;
  QScrollArea* mScroll = nullptr;
  QStackedWidget* mPages = nullptr;
  QSplitter* mSplitter = nullptr;
  QListWidget* mErrorList = nullptr;
  QPlainTextEdit* mErrTxt[4] = {};
  QLabel* mPanels[4] = {};
  QList<QLabel*> mCaptions;
  QHash<QWidget*, int> mMarks;
};

}  // namespace editing
