// The screen check of Veltrane: the login, settings and first-use dialogs, then, logged in on a
// register like the demo's with a two-block case in every case table, the main window and every
// window its menu opens (each case screen on every page with its case loaded, and the windows of
// their toolbar buttons); on the map window the two queries a clerk runs with the mouse on a
// registered right, the point query with its pop-up and the radius query with its result list.
#include "check/DemoRegister.h"
#include "check/ScreenCheckMain.h"
#include "support/TempProgramFolder.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/helpers/RudIni.h"
#include "forms/frame/RegShell.h"
#include "forms/frame/RegState.h"
#include "forms/shell/FirstUse.h"
#include "forms/shell/SetODBC.h"
#include "veltrane/documents/gwEdit.h"
#include "veltrane/fees/FeeReminder.h"
#include "veltrane/fees/JK_check.h"
#include "veltrane/fees/tax_check.h"
#include "veltrane/fees/tax_manager.h"
#include "veltrane/map/LayerRebuild.h"
#include "veltrane/map/frmMap.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/LogON.h"
#include "veltrane/shell/LoginService.h"
#include "veltrane/shell/MAINMENU.h"
#include "veltrane/shell/ProgramFees.h"
#include "veltrane/shell/wkFin.h"
#include "veltrane/statistics/settings/ReportSettingsDialog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <optional>

using namespace veltrane;

using namespace screencheck;

namespace {

// A menu caption as the table names it: without its accelerator.
QString caption(const QAction* action) {
  static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)"));
  QString text = action->text();
  text.remove(accelerator);
  text.remove(u'&');
  return text.trimmed();
}

void walkMenu(ScreenWalk& walk, const QList<QAction*>& actions, const QString& path) {
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    const QString name = path.isEmpty() ? caption(action) : path + QStringLiteral(" / ") + caption(action);
    if (action->menu()) {
      walkMenu(walk, action->menu()->actions(), name);
    } else if (action->isEnabled()) {
      walk.runCommand(
          name, [action] { action->trigger(); }, true);
    }
  }
}

// A point inside the first figure of the registered rights' layer (each block a rectangle).
std::optional<mapengine::MapPoint> insideRegisteredRight(session::AppState& state) {
  std::optional<mapengine::MapPoint> inside;
  state.oSpaDB.layer(schema::kRegisterTable).forEachFigure([&inside](qint64, const mapengine::Figure& figure) {
    if (!inside) inside = figure.bounds().centre();
  });
  return inside;
}

void mouse(QWidget* canvas, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, canvas->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(canvas, &event);
}

// The queries of the map window that a clerk runs with the mouse on a registered right: 点查询 with
// its pop-up 矿山信息, and 半径查询 dragged out from the right, with its result list.
void walkMapQueries(ScreenWalk& walk, mapwindow::frmMap& map) {
  const QString window = ScreenWalk::windowName(&map);
  mapcanvas::MapCanvas* canvas = map.canvas();
  canvas->waitForFrame();
  const std::optional<mapengine::MapPoint> inside = insideRegisteredRight(map.state());
  const std::optional<QPointF> at = inside ? canvas->mapToWindow(*inside) : std::nullopt;
  if (!at) {
    walk.add({window, schema::kRegisterTable, QStringLiteral("no registered right on the map"), QString()});
    return;
  }
  const QPoint press = at->toPoint();
  walk.runCommand(window + QStringLiteral(" / 点查询 (登记矿权)"), [&map, canvas, press] {
    map.trigger(QStringLiteral("PointSeek"));
    mouse(canvas, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
  });
  walk.runCommand(window + QStringLiteral(" / 半径查询 (登记矿权)"), [&map, canvas, press] {
    map.trigger(QStringLiteral("RadiusSeek"));
    const QPoint rim = press + QPoint(40, 0);
    mouse(canvas, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, rim, Qt::NoButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, rim, Qt::LeftButton, Qt::NoButton);
  });
}

// The boxes of the case screens' approval pages that repeat a value the screen puts there, locked:
// the copies of page 1 and the licence's number, and on the cancellation page also the validity and
// its period, which are the licence's.
QStringList lockedReviewBoxes(const QString& windowName) {
  const auto boxes = [](std::initializer_list<int> indices) {
    QStringList names;
    for (const int i : indices) names << QStringLiteral("SPdata(%1)").arg(i);
    return names;
  };
  const QString screen = windowName.section(QStringLiteral(" / "), 0, 0);
  if (screen == QStringLiteral("采矿申请登记") || screen == QStringLiteral("采矿变更登记") ||
      screen == QStringLiteral("采矿延续登记"))
    return boxes({5, 7, 11, 12, 13, 14, 15, 16, 19, 20, 21});
  if (screen == QStringLiteral("采矿注销登记")) return boxes({5, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
  if (screen == QStringLiteral("采矿权转让登记")) return boxes({6, 7, 8});
  if (screen == QStringLiteral("划定矿区范围")) return boxes({4, 5});
  return {};
}

// The windows that open from a push button of a window rather than from the menu or a toolbar: the
// use-fee check over its use-fee window and the price check, the completion confirmation, the
// document editor (an expiry notice, and a use-fee reminder with its long copy-to line), and a
// statistics report's settings with page numbers off and the widest page-number style chosen (its
// boxes then show disabled).
void walkButtonWindows(ScreenWalk& walk, session::AppState& state, MAINMENU& window) {
  const fees::FeeContext fee = programFeeContext(state, window.regShell().regState());
  // The check opens over the use-fee window, as its 检 查 opens it: the window below stays shown.
  walk.runCommand(QStringLiteral("采矿权使用费 / 检 查"), [&fee, &window] {
    fees::tax_manager useFees(
        fee,
        [&fee](QWidget* owner) {
          fees::tax_check check(
              fee, [](QWidget*, const fees::ArrearsRow&) {}, owner);
          check.exec();
        },
        &window);
    useFees.show();
    QApplication::setActiveWindow(&useFees);
    useFees.Command2(4)->click();
  });
  walk.runCommand(QStringLiteral("采矿权价款交费登记 / 检查"), [&fee] {
    fees::JK_check check(fee, [](QWidget*, const fees::InstalmentNotice&) {});
    check.exec();
  });
  walk.runCommand(QStringLiteral("办理完成"), [&window] {
    wkFin confirm(&window);
    confirm.exec();
  });
  walk.runCommand(QStringLiteral("到期通知"), [&state, &window] {
    documents::DocumentDraft draft;
    draft.type = QStringLiteral("采矿许可证到期通知");
    documents::gwEdit::edit(draft, *state.gMainConn, &window);
  });
  walk.runCommand(QStringLiteral("交费检查 / 催缴通知"), [&state, &window] {
    documents::DocumentDraft draft;
    draft.type = QStringLiteral("采矿权使用费催缴通知");
    const fees::ArrearsRow row{QStringLiteral("1100002610008"), QStringLiteral("平谷区金海矿业有限公司"),
                               QStringLiteral("4.0"), QStringLiteral("2016年12月"), QStringLiteral("1")};
    draft.texts = fees::useFeeReminderTexts(row, state.gUnitCode, {}, QDate(2026, 5, 10));
    documents::gwEdit::edit(draft, *state.gMainConn, &window);
  });
  walk.runCommand(QStringLiteral("采矿权价款缴纳情况统计 / 设置"), [&window] {
    session::Report_Settings settings;
    settings.Page_No_On = false;
    settings.Page_No_Style = 2;
    stats::ReportSettingsDialog::edit(stats::SettingsKind::Price, settings, {}, &window);
  });
}

void walkVeltrane(ScreenWalk& walk, TempProgramFolder& folder) {
  const DemoRegister demo = makeDemoRegister(folder);
  if (!demo.error.isEmpty()) {
    walk.add({QStringLiteral("Veltrane"), QStringLiteral("fixture"), QStringLiteral("not made"), demo.error});
    return;
  }
  {
    session::AppState before;
    before.endProgram = [] {};
    walk.runCommand(QStringLiteral("登录"), [&before] {
      LogON login(before);
      login.exec();
    });
    walk.runCommand(QStringLiteral("登录 / 设置"), [&before] {
      forms::SetODBC settings(before);
      settings.exec();
    });
  }

  session::AppState state;
  state.endProgram = [] {};
  // The log the start-up makes, so that the login's line is there for the log viewer.
  state.gLogFile = folder.filePath(QStringLiteral("VOR.LOG"));
  files::OperationLog::CreateLogFile(state.gLogFile);
  LoginService login(state, nullptr);
  login.Readini(config::rudIniPath());
  if (login.Connect_DB(QStringLiteral("CLERK"), QString()) != forms::LoginOutcome::Connected) {
    walk.add({QStringLiteral("Veltrane"), QStringLiteral("login"), QStringLiteral("failed"), demo.registerPath});
    return;
  }
  // The login dialog logs the login, as a successful 确认 does.
  files::OperationLog(state.gLogFile).LogLogin(state.gUserName);
  walk.runCommand(QStringLiteral("首次使用"), [&state] {
    forms::FirstUse firstUse(state);
    firstUse.exec();
  });

  MAINMENU window(state);
  window.show();
  window.showStatusPanels();
  state.mapContext.ask = ui::askOver(&window);
  // The registered rights on the map, as 导入矿权数据到图层 draws them.
  if (state.loadMapWindow())
    mapwindow::LayerRebuild::run(state.mapContext, mapwindow::LayerRebuild::offeredLayers(state.mapContext), nullptr,
                                 [](const QString&) {});
  walk.setMdiArea(window.mdiArea());
  walk.setLockedBoxes(lockedReviewBoxes);
  walk.setPrepare([&walk](QWidget* shown) {
    if (auto* map = qobject_cast<mapwindow::frmMap*>(shown)) walkMapQueries(walk, *map);
  });
  walk.inspect(&window);
  walkMenu(walk, window.menuBar()->actions(), QString());
  walkButtonWindows(walk, state, window);
  window.close();
}

}  // namespace

int main(int argc, char** argv) {
  return runScreenCheck(argc, argv, {QStringLiteral("Veltrane"), QStringLiteral("Quarvex-Tessary"), walkVeltrane});
}
