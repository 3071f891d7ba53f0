/*
 * Runs commands of a program, checks the windows that appear or change, and collects what breaks a
 * rule. runCommand is the centre: it notes the open windows and their places, polls for modal
 * dialogs while the action runs, then turns to printouts, changed windows and new windows, and
 * closes the new ones. mCurrent points to the command in progress, on which inspected windows are
 * counted and its first message kept. Findings go through add, which applies the exceptions, and
 * report prints them. While the walk lives, its own message service and PDF file chooser replace
 * the earlier ones.
 */
#include "ScreenWalk.h"

#include "PrintedPages.h"

#include "common/core/db/HeldLocks.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace screencheck {

// Answers every message No, Cancel or OK (the answer that leaves things as they are) and tells the
// walk, which notes a message that came before any window.
class ScreenWalk::Messages : public ui::MessageService {
 public:
  explicit Messages(ScreenWalk& walk) : mWalk(walk) {}
  ui::MsgAnswer present(QWidget*, const ui::Message& message) override {
    mWalk.messageShown(message);
    switch (message.buttons) {
      case ui::MsgButtons::Ok:
        return ui::MsgAnswer::Ok;
      case ui::MsgButtons::YesNo:
      case ui::MsgButtons::YesNoCancel:
        return ui::MsgAnswer::No;
      default:
        return ui::MsgAnswer::Cancel;
    }
  }

 private:
  ScreenWalk& mWalk;
};

ScreenWalk::ScreenWalk(const QString& program, const CheckExceptions& exceptions, const UntranslatedTexts* untranslated)
    : mProgram(program), mExceptions(exceptions), mUntranslated(untranslated) {
  mPrevious = ui::MessageService::install(std::make_unique<Messages>(*this));
  // Each job on the PDF printer of a printer made from now on goes into a file of its own.
  mPreviousChooser = printing::ProgramPrinter::setDefaultPdfFileChooser([this](QWidget*, const QString&) {
    // Counted up before use, so the first job is job001.pdf; checkPrintouts builds the same name
    // from its own counter, so the two patterns must stay alike.
    return mPrintouts.filePath(QStringLiteral("job%1.pdf").arg(++mPrintJobs, 3, 10, QChar(u'0')));
  });
}

// Both hooks refer back to this walk, so they must be replaced before its members go.
ScreenWalk::~ScreenWalk() {
  printing::ProgramPrinter::setDefaultPdfFileChooser(std::move(mPreviousChooser));
  ui::MessageService::install(std::move(mPrevious));
}

void ScreenWalk::checkPrintouts(const QString& command) {
  // The counter lives on between calls, so a job is looked at once: with 3 jobs and 1 checked,
  // job002 and job003 are read now.
  for (; mPrintoutsChecked < mPrintJobs; ++mPrintoutsChecked) {
    const QString pdf = mPrintouts.filePath(QStringLiteral("job%1.pdf").arg(mPrintoutsChecked + 1, 3, 10, QChar(u'0')));
    if (!QFileInfo::exists(pdf)) continue;  // a job that printed nothing after all
    mLog << QStringLiteral("    printout: %1").arg(QFileInfo(pdf).fileName());
    for (const Finding& f : checkPrintout(pdf, command, mBound)) add(f);
  }
}

QString ScreenWalk::windowName(const QWidget* window) {
  const QString title = window->windowTitle().trimmed();
  return title.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : title;
}

void ScreenWalk::add(const Finding& finding) {
  if (mExceptions.allows(finding)) {
    ++mAllowed;
    return;
  }
  // The detail is not compared: the same widget cut by 3 and later by 8 pixels stays one finding,
  // with the first detail.
  const bool known = std::any_of(mFindings.cbegin(), mFindings.cend(), [&finding](const Finding& f) {
    return f.window == finding.window && f.widget == finding.widget && f.rule == finding.rule;
  });
  if (!known) mFindings.append(finding);
}

void ScreenWalk::messageShown(const ui::Message& message) {
  mLog << QStringLiteral("    message: %1").arg(message.text.simplified());
  // Nobody waits on a person inside a transaction or the map library's write.
  if (db::heldLocks() > 0)
    add({mProgram, mCurrent ? mCurrent->name : QString(), kBoxUnderLock, message.text.simplified()});
  if (mCurrent && mCurrent->windows == 0 && mCurrent->firstMessage.isEmpty())
    mCurrent->firstMessage = message.text.simplified();
}

void ScreenWalk::check(QWidget* window, const QString& name) {
  ++mChecked;
  for (const Finding& f : checkWindow(window, name, mUntranslated)) add(f);
  // The windows under the one checked read as not being worked in.
  for (const Finding& f : checkInactiveCaptions()) add(f);
  if (mLocked)
    for (const Finding& f : checkLockedBoxes(window, name, mLocked(name))) add(f);
  // SCREEN_CHECK_SHOTS=<folder> keeps a picture of every window and page checked.
  const QString shots = qEnvironmentVariable("SCREEN_CHECK_SHOTS");
  if (shots.isEmpty()) return;
  QDir().mkpath(shots);
  QString file = name;
  // A run of such characters becomes one underscore, so "Map / Page 1" gives Map_Page_1; the
  // number in front keeps names that come out alike apart.
  file.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>| ]+")), QStringLiteral("_"));
  window->grab().save(
      QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(mChecked, 3, 10, QChar(u'0')).arg(file.left(60))));
}

void ScreenWalk::inspect(QWidget* window, const QString& name) {
  const QString title = name.isEmpty() ? windowName(window) : name;
  // Counted once per window, not per tab; recheckMoved does not come through here, so a window
  // that only changed place leaves the count at 0.
  if (mCurrent) ++mCurrent->windows;
  mLog << QStringLiteral("  window: %1").arg(title);
  checkEachTab(window, title);
}

void ScreenWalk::checkEachTab(QWidget* window, const QString& title) {
  check(window, title);
  // Each tab of the window shown in turn, as a click on it shows it.
  for (QTabBar* bar : window->findChildren<QTabBar*>()) {
    if (!bar->isVisible() || bar->count() < 2) continue;
    const int current = bar->currentIndex();
    for (int i = 0; i < bar->count(); ++i) {
      if (i == current || !bar->isTabEnabled(i)) continue;
      bar->setCurrentIndex(i);
      // setCurrentIndex does not emit tabBarClicked, which Qt sends on a mouse press, so code that
      // listens for the click is reached only by this.
      emit bar->tabBarClicked(i);
      check(window, title + QStringLiteral(" / ") + bar->tabText(i));
    }
    bar->setCurrentIndex(current);
    emit bar->tabBarClicked(current);
  }
}

QHash<QWidget*, QRect> ScreenWalk::placesOf(const QList<QWidget*>& windows) {
  QHash<QWidget*, QRect> places;
  for (QWidget* window : windows) places.insert(window, window->frameGeometry());
  return places;
}

void ScreenWalk::recheckMoved(QHash<QWidget*, QRect>& places, const QString& when) {
  // Goes over the windows open now and not over places, whose keys may point to windows deleted
  // meanwhile; those keys are compared but not followed.
  for (QWidget* window : openWindows()) {
    const auto known = places.find(window);
    if (known == places.end() || *known == window->frameGeometry()) continue;
    mLog << QStringLiteral("  window %1 from %2x%3 to %4x%5")
                .arg(windowName(window))
                .arg(known->width())
                .arg(known->height())
                .arg(window->frameGeometry().width())
                .arg(window->frameGeometry().height());
    *known = window->frameGeometry();
    auto* sub = qobject_cast<QMdiSubWindow*>(window);
    QWidget* shown = sub && sub->widget() ? sub->widget() : window;
    checkEachTab(shown, QStringLiteral("%1 (%2)").arg(windowName(shown), when));
  }
}

QList<QWidget*> ScreenWalk::openWindows() const {
  QList<QWidget*> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)) open << w;
  if (mMdiArea)
    for (QMdiSubWindow* sub : mMdiArea->subWindowList()) open << sub;
  return open;
}

void ScreenWalk::closeWindow(QWidget* window) {
  if (auto* dialog = qobject_cast<QDialog*>(window)) {
    dialog->reject();
  } else {
    window->close();
  }
  // A window may refuse its close event, and hiding gets it out of the way regardless. One set to
  // delete on close is deleted later, so the pointer still holds here.
  if (window->isVisible()) window->hide();
}

void ScreenWalk::handleModal() {
  // Inspecting a dialog may turn the event loop and fire the poll timer again; the flag turns that
  // second call away.
  if (mInModal) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return;
  mInModal = true;
  if (mHandledModals.contains(modal)) {
    // A dialog that did not go on Cancel is hidden, so that the command can go on.
    modal->hide();
  } else {
    mHandledModals.insert(modal);
    inspect(modal);
    closeWindow(modal);
  }
  mInModal = false;
}

void ScreenWalk::runCommand(const QString& command, const std::function<void()>& action, bool deep) {
  if (const QString reason = mExceptions.skipReason(mProgram, command); !reason.isEmpty()) {
    mLog << QStringLiteral("%1: not run (%2)").arg(command, reason);
    return;
  }
  mLog << command;
  Command current{command, 0, QString()};
  Command* outer = mCurrent;
  // current lives on this stack frame, so mCurrent must be set back before returning; outer is the
  // enclosing command of a deep walk, or null.
  mCurrent = &current;
  const QList<QWidget*> before = openWindows();
  // A window that was open already and changes its size or place meanwhile is checked again.
  QHash<QWidget*, QRect> places = placesOf(before);
  QTimer poll;
  // An interval of 0 fires whenever an event loop is idle, including the one inside a dialog's
  // exec, where action() would otherwise wait for a person.
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [this] { handleModal(); });
  poll.start();
  action();
  poll.stop();
  checkPrintouts(command);
  // Only addresses are kept, and a later command may show the same dialog or a new one at the same
  // address; left in the set it would be hidden unchecked.
  mHandledModals.clear();
  // Lets posted layout and resize events arrive before places are compared.
  QCoreApplication::processEvents();
  recheckMoved(places, QStringLiteral("after ") + command);
  for (QWidget* window : openWindows()) {
    if (before.contains(window)) continue;
    auto* sub = qobject_cast<QMdiSubWindow*>(window);
    QWidget* shown = sub && sub->widget() ? sub->widget() : window;
    // Inspecting, preparing or pressing a button may delete the window; guard then turns null and
    // the steps left are passed over.
    const QPointer<QWidget> guard(window);
    inspect(shown);
    if (deep && guard && mPrepare) mPrepare(shown);
    // Called with deep left false, so the windows these buttons open are checked but their own
    // toolbars are not walked.
    if (deep && guard) walkToolbars(shown, windowName(shown));
    if (guard) closeWindow(window);
  }
  // Windows closed go now, as they would once the event loop turns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  recheckMoved(places, QStringLiteral("after closing the windows of ") + command);
  // A message in place of any window: the command stops at a question or a refusal.
  if (current.windows == 0 && !current.firstMessage.isEmpty())
    add({mProgram, command, kAsksFirst, current.firstMessage});
  else if (current.windows == 0)
    mLog << QStringLiteral("    (no window)");
  mCurrent = outer;
}

void ScreenWalk::walkToolbars(QWidget* window, const QString& windowName, bool deep) {
  const QPointer<QWidget> guard(window);
  for (QToolBar* bar : window->findChildren<QToolBar*>()) {
    const QList<QAction*> actions = bar->actions();
    for (QAction* action : actions) {
      if (!guard) return;
      // State is read when a button's turn comes, so one that an earlier button enabled is run.
      if (action->isSeparator() || !action->isVisible() || !action->isEnabled() || action->text().isEmpty()) continue;
      const QPointer<QAction> button(action);
      QString text = action->text();
      // The mnemonic mark is not part of the name: "&Open" becomes "Open".
      text.remove(u'&');
      const QString command = windowName + QStringLiteral(" / ") + text.trimmed();
      runCommand(
          command,
          [button] {
            if (button) button->trigger();
          },
          deep);
      // A button may change what the window's sheet pages show (a list generated, a page turned).
      if (guard)
        for (const Finding& f : checkSheetPages(window, command)) add(f);
    }
  }
}

int ScreenWalk::report(QTextStream& out, const QString& heading) const {
  out << heading << ": " << mChecked << " windows and pages checked, " << mFindings.size() << " findings";
  if (mAllowed) out << " (" << mAllowed << " accepted by the exceptions file)";
  out << "\n";
  if (qEnvironmentVariableIsSet("SCREEN_CHECK_LOG"))
    for (const QString& line : mLog) out << "  " << line << "\n";
  if (!mFindings.isEmpty()) {
    out << "window | widget | rule | detail\n";
    for (const Finding& f : mFindings)
      out << f.window << " | " << f.widget << " | " << f.rule << " | " << f.detail << "\n";
  }
  for (const QString& unused : mExceptions.unusedAllowances())
    out << "note: exception not met in this run: " << unused << "\n";
  out.flush();
  // Findings accepted by the exceptions and the notes on unused exceptions are not in this number.
  return int(mFindings.size());
}

}  // namespace screencheck
