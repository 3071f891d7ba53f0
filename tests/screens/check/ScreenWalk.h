#pragma once
// Walks the windows of a program as a clerk opens them: runs a command (a menu item, a toolbar
// button), checks every window it opens (a dialog while it runs, a window or MDI child after the
// command has returned) on each of its tabs, and closes it again; a window open before the command
// that changes its size or place (a map window that makes room for a result list) is checked again,
// after the command and after the windows it opened are closed. A deep walk also runs the toolbar
// buttons of the windows opened. Questions and messages are answered No (or Cancel, or OK); a
// command that shows a message and no window is a finding unless the exceptions skip it. Every print
// job on the PDF printer goes into a file of its own, checked after its command as a printout
// (PrintedPages.h).

#include "CheckExceptions.h"
#include "ScreenRules.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QMdiArea;
class QTextStream;

namespace screencheck {

inline const QString kAsksFirst = QStringLiteral("message and no window");

class ScreenWalk {
 public:
  /// program names the program in the exceptions' skip lines ("Veltrane").
  ScreenWalk(const QString& program, const CheckExceptions& exceptions, const UntranslatedTexts* untranslated);
  ~ScreenWalk();
  ScreenWalk(const ScreenWalk&) = delete;
  ScreenWalk& operator=(const ScreenWalk&) = delete;

  /// The MDI area whose new children count as windows a command opened.
  void setMdiArea(QMdiArea* area) { mMdiArea = area; }
  /// The boxes that must be locked on a window of a name (as checked, "<title> / <tab>"), by object name.
  void setLockedBoxes(std::function<QStringList(const QString& windowName)> locked) { mLocked = std::move(locked); }
  /// The texts every printout that holds them must read back as bound (the register's licence numbers).
  void setPrintedTexts(QStringList bound) { mBound = std::move(bound); }
  /// Readies a window a deep walk opened before its toolbar is walked (rows ticked, a case chosen),
  /// as the clerk would before using its buttons.
  void setPrepare(std::function<void(QWidget* window)> prepare) { mPrepare = std::move(prepare); }

  /// Checks a window shown now, on each of its tabs, under the given name (its title when empty).
  void inspect(QWidget* window, const QString& name = QString());
  /// Runs a command and checks the windows it opens, then closes them; deep also walks their toolbars.
  void runCommand(const QString& command, const std::function<void()>& action, bool deep = false);
  /// Runs the toolbar buttons of a window shown now, each as a command named "<window> / <button>";
  /// deep also walks the toolbars of the windows they open.
  void walkToolbars(QWidget* window, const QString& windowName, bool deep = false);

  /// The name a window goes by in the table: its title, or its class when it has none.
  static QString windowName(const QWidget* window);

  /// Notes a finding of the program's own checks (deduplicated, exceptions applied).
  void add(const Finding& finding);

  /// Prints what was walked and the table of findings; returns the number of findings.
  int report(QTextStream& out, const QString& heading) const;

  int windowsChecked() const { return mChecked; }
  const QList<Finding>& findings() const { return mFindings; }

 private:
  class Messages;
  void check(QWidget* window, const QString& name);
  void checkEachTab(QWidget* window, const QString& title);
  static QHash<QWidget*, QRect> placesOf(const QList<QWidget*>& windows);
  /// Checks again each window of places that has moved or changed its size since, noting its place.
  void recheckMoved(QHash<QWidget*, QRect>& places, const QString& when);
  void messageShown(const ui::Message& message);
  void handleModal();
  void closeWindow(QWidget* window);
  QList<QWidget*> openWindows() const;
  /// Checks the printouts written since the last call, under the command's name.
  void checkPrintouts(const QString& command);

  QString mProgram;
  const CheckExceptions& mExceptions;
  const UntranslatedTexts* mUntranslated;
  QMdiArea* mMdiArea = nullptr;
  std::function<void(QWidget*)> mPrepare;
  std::function<QStringList(const QString&)> mLocked;
  std::unique_ptr<ui::MessageService> mPrevious;  // the service in use before the walk's own
  printing::ProgramPrinter::PdfFileChooser mPreviousChooser;
  QTemporaryDir mPrintouts;
  int mPrintJobs = 0;
  int mPrintoutsChecked = 0;
  QStringList mBound;

  struct Command {
    QString name;
    int windows = 0;
    QString firstMessage;  // the first message shown before any window
  };
  Command* mCurrent = nullptr;
  QSet<QWidget*> mHandledModals;
  bool mInModal = false;
  QList<Finding> mFindings;
  int mAllowed = 0;
  int mChecked = 0;
  QStringList mLog;
};

}  // namespace screencheck
