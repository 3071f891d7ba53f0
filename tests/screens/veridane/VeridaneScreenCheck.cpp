// The screen check of Veridane: the login, settings and first-use dialogs, then, logged in on a
// register like the demo's, the main window and every window of its toolbar and of the 数据上报
// drop-down, with the toolbar buttons of the windows they open; and both record editors (mining
// rights and delineations) on every page, opened from the check list on its ticked rows.
#include "check/DemoRegister.h"
#include "check/ScreenCheckMain.h"
#include "support/TempProgramFolder.h"

#include "common/core/db/Connection.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/RudIni.h"
#include "forms/shell/FirstUse.h"
#include "forms/shell/SetODBC.h"
#include "veridane/checks/DC_Test.h"
#include "veridane/lists/DC_Check.h"
#include "veridane/program/Session.h"
#include "veridane/program/VeridaneAreas.h"
#include "veridane/shell/DCMain.h"
#include "veridane/shell/LogON.h"
#include "veridane/shell/Varnock.h"
#include "veridane/shell/VeridaneLogin.h"
#include "veridane/shell/VeridaneState.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <algorithm>

using namespace veridane;

using namespace screencheck;

namespace {

QString caption(const QAction* action) {
  QString text = action->text();
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  text.remove(u'&');
  return text.trimmed();
}

void tickAll(checks::ListGrid& rows, QTableView* grid) {
  for (int r = 0; r < rows.rowCount(); ++r) rows.setTicked(r, true);
  grid->viewport()->update();
}

bool logIn(VeridaneState& state, DCMain& window) {
  VeridaneLogin login(state, &window);
  if (!login.Read_Rud_Ini(config::rudIniPath())) return false;
  if (login.Login_Database(QStringLiteral("CLERK"), QString()) != forms::LoginOutcome::Connected) return false;
  login.Write_Rud_Ini(config::rudIniPath());
  return true;
}

// The check list of a kind opened from the toolbar, every row ticked, and its editor opened on them.
void walkEditor(ScreenWalk& walk, DCMain& window, CheckState& checks, qint16 kind, const QString& name) {
  checks.gCheckPara[2].registerKind = kind;
  window.action(QStringLiteral("DCTEST"))->trigger();
  const QList<QMdiSubWindow*> frames = window.mdiArea()->subWindowList();
  QMdiSubWindow* frame = frames.isEmpty() ? nullptr : frames.last();
  auto* list = frame ? qobject_cast<checks::DC_Test*>(frame->widget()) : nullptr;
  if (!list || list->list().rowCount() == 0) {
    walk.add({name, QStringLiteral("DC_Test"), QStringLiteral("no rows to edit"),
              list ? list->lastQuery().sql + QStringLiteral(" ") + list->lastQuery().params.value(0).toString()
                   : QString()});
    if (frame) frame->close();
    return;
  }
  tickAll(list->list(), list->grid());
  walk.runCommand(
      name, [list] { list->openEditor(); }, true);
  frame->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A completed delineation whose applicant fills its column (as long as a clerk may type it), there
// while the lists of 数据上报 are generated: its text must stay in its row of the sheet. It goes again
// before the record editors are walked, whose boxes show a part of such a value by design.
class LongApplicant {
 public:
  explicit LongApplicant(db::Connection& conn) : mConn(conn) {
    const int size = std::max(db::declaredSize(schema::kDelineationTable, QStringLiteral("申请人")), 100);
    QString applicant;
    while (applicant.size() < size) applicant += QStringLiteral("平谷区金海矿业有限公司");
    mInserted = mConn
                    .insertRow(schema::kDelineationTable,
                               {QStringLiteral("申请序号"), QStringLiteral("项目类型"), QStringLiteral("矿区名称"),
                                QStringLiteral("申请人"), QStringLiteral("有效期起"), QStringLiteral("有效期止")},
                               {kSerial, 1010, QStringLiteral("长名矿区"), applicant.left(size), QDate(2016, 12, 16),
                                QDate(2019, 12, 16)})
                    .ok;
  }
  ~LongApplicant() {
    if (mInserted)
      mConn.execute(QStringLiteral("delete from ") + schema::kDelineationTable + QStringLiteral(" where 申请序号=?"),
                    {kSerial});
  }
  LongApplicant(const LongApplicant&) = delete;
  LongApplicant& operator=(const LongApplicant&) = delete;
  bool inserted() const { return mInserted; }

 private:
  static constexpr int kSerial = 90;
  db::Connection& mConn;
  bool mInserted = false;
};

void walkVeridane(ScreenWalk& walk, TempProgramFolder& folder) {
  const DemoRegister demo = makeDemoRegister(folder);
  if (!demo.error.isEmpty()) {
    walk.add({QStringLiteral("Veridane"), QStringLiteral("fixture"), QStringLiteral("not made"), demo.error});
    return;
  }
  Session session;
  VeridaneState& state = session.state;
  state.endProgram = [] {};
  {
    VeridaneState before;
    before.endProgram = [] {};
    walk.runCommand(QStringLiteral("登录"), [&before] {
      LogON login(before);
      login.exec();
    });
    walk.runCommand(QStringLiteral("登录 / 设置"), [&before] {
      forms::SetODBC settings(before, forms::SetODBCOptions::veridane());
      settings.exec();
    });
  }
  veridane::program::installCheckParams(session);
  Varnock startup(state);
  startup.pause = [] {};
  startup.loginDialog = [&state](DCMain& window) { return logIn(state, window); };
  const std::unique_ptr<DCMain> window = startup.Main({}, std::nullopt);
  if (!window) {
    walk.add({QStringLiteral("Veridane"), QStringLiteral("login"), QStringLiteral("failed"), demo.registerPath});
    return;
  }
  walk.runCommand(QStringLiteral("首次使用"), [&state] {
    forms::FirstUse firstUse(state, forms::FirstUseOptions::veridane());
    firstUse.exec();
  });
  veridane::program::registerAreas(*window, session);
  walk.setMdiArea(window->mdiArea());
  // The list windows' buttons work on the ticked rows: every row is ticked first.
  walk.setPrepare([](QWidget* shown) {
    if (auto* checkList = qobject_cast<checks::DC_Test*>(shown)) tickAll(checkList->list(), checkList->grid());
    if (auto* reconcile = qobject_cast<lists::DC_Check*>(shown)) tickAll(reconcile->list(), reconcile->grid());
  });
  walk.inspect(window.get());
  walk.walkToolbars(window.get(), ScreenWalk::windowName(window.get()), true);
  if (QAction* report = window->action(QStringLiteral("DOUT")); report && report->menu()) {
    const LongApplicant longApplicant(*state.gMainConn);
    if (!longApplicant.inserted())
      walk.add({QStringLiteral("Veridane"), QStringLiteral("fixture"), QStringLiteral("not made"),
                QStringLiteral("the delineation with a long applicant")});
    for (QAction* item : report->menu()->actions())
      if (!item->isSeparator() && item->isEnabled())
        walk.runCommand(
            QStringLiteral("数据上报 / ") + caption(item), [item] { item->trigger(); }, true);
  }
  walkEditor(walk, *window, session.checks, 1, QStringLiteral("数据检查 / 检查修改 (登记矿权)"));
  walkEditor(walk, *window, session.checks, 2, QStringLiteral("数据检查 / 检查修改 (划定矿区范围)"));
  window->close();
}

}  // namespace

int main(int argc, char** argv) {
  return runScreenCheck(argc, argv, {QStringLiteral("Veridane"), QStringLiteral("Veridane"), walkVeridane});
}
