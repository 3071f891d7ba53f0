/*
 * Connects the registration shell to the spatial checks by storing lambdas in its services, and
 * opens the map views and the overlap window on the program's connections. A completion calls the
 * district check and the overlap check first. A recheck within a unit of work then repeats the
 * overlap check without a map connection, figures or the shared overlap state. The full check and
 * the overlap window both work on state.overlap, so what one leaves there the other finds.
 */
#include "veltrane/spatial/SpatialServices.h"

#include "veltrane/spatial/DistrictCheck.h"
#include "veltrane/spatial/MapOverlapFigures.h"
#include "veltrane/spatial/MineView.h"
#include "veltrane/spatial/ProjectOverlap.h"
#include "veltrane/spatial/frmCdjy01.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "forms/cases/SpatialVerdict.h"
#include "forms/frame/RegServices.h"
#include "forms/frame/RegShell.h"
#include "forms/frame/RegState.h"
#include "veltrane/session/AppState.h"

#include <QPointer>
#include <memory>

namespace spatial {

void showMineView1(session::AppState& state, QWidget* parent) {
  // The QPointer turns null by itself when the view is closed and deletes itself, so the delete
  // below cannot hit a view that is already gone. The old view goes before the connection test,
  // which means it closes even when no new one can open.
  static QPointer<MineView> open;
  if (open) delete open.data();
  if (!state.gMainConn) return;
  open = MineView::MineView1(*state.gMainConn, state.gPickSqxh, state.gCurProject.table, parent);
  open->setAttribute(Qt::WA_DeleteOnClose);
  open->show();
}

namespace {

// The district check on the program's state; it passes without a word while the register or the map's
// attribute database is not open.
forms::SpatialVerdict programDistrictVerdict(session::AppState& state, const QString& table, qint32 sqxh, int mode) {
  const DistrictServices district{state.gMainConn.get(), state.gMapDB.get(), &state.oSpaDB, state.gUnitCode};
  // The default verdict stands for a check that found nothing to report.
  if (!district.mainConn || !district.mapDb) return {};
  return districtVerdict(district, table, sqxh, mode);
}

}  // namespace

void checkProjectBound(session::AppState& state, QWidget* parent, const QString& table, qint64 sqxh, int mode) {
  forms::tellVerdict(ui::askOver(parent), programDistrictVerdict(state, table, qint32(sqxh), mode));
}

void showOverlapWindow(session::AppState& state, QWidget* parent, const coords::CurrentProject& project,
                       const QString& checkCood, const QString& oldXkzh, const PrintAccess& print,
                       const RemoteAccess& remote) {
  // The context borrows raw pointers from the program state. That holds because the window is
  // modal and is destroyed before this function returns.
  OverlapWindowContext context;
  context.mainConn = state.gMainConn.get();
  context.mapDb = state.gMapDB.get();
  context.mapContext = &state.mapContext;
  context.state = &state.overlap;
  context.printer = print.printer ? print.printer() : nullptr;
  context.paperManual = print.paperManual && print.paperManual();
  context.regionFile = ProgramFolder::filePath(QStringLiteral("cd000001.txt"));
  context.remoteServer = remote.remoteServer;
  context.releaseRemote = remote.releaseRemote;
  // Without the map database the function stays empty, which disables the window's figure button.
  // The file name is captured by value and is the same one the window's check receives.
  if (state.gMapDB)
    context.showFigure = [&state, file = context.regionFile](QWidget* parent) {
      std::unique_ptr<MineView> view(MineView::MineView2(*state.gMapDB, file, parent));
      view->exec();
    };
  const OverlapWindowInput input{
      project.table, qint32(project.printSqxh.value()), checkCood, project.cood, project.rect, oldXkzh};
  frmCdjy01 window(context, input, parent);
  window.exec();
}

void installSpatialServices(session::AppState& state, forms::RegShell& shell, const PrintAccess& print,
                            const RemoteAccess& remote) {
  forms::RegServices& services = shell.services();
  services.checkDistrict = [&state](const QString& table, qint32 sqxh) {
    return programDistrictVerdict(state, table, sqxh, 0);
  };
  services.checkOverlap = [&state, &shell](const QString& table, qint32 sqxh) {
    MapOverlapFigures figures(state.mapContext);
    const OverlapServices overlap{state.gMainConn.get(), state.gMapDB.get(), &figures};
    coords::CurrentProject project = shell.currentProject();
    const ProjectOverlapResult result =
        Check_Project_Overlap(overlap, state.overlap, project, table, sqxh, shell.regState().oldXkzh);
    // The check has filled the copy with the case's coordinates and rectangle, so it goes back to
    // the shell whatever the verdict was.
    shell.setCurrentProject(project);
    return overlapVerdict(result);
  };
  // Inside a unit of work: 重叠信息 and the drawn pairs stay as the check before the unit left them
  // (their writes would wait for the unit's own lock), and so does what the overlap window shows.
  services.recheckOverlap = [&state, &shell](const QString& table, qint32 sqxh) {
    const OverlapServices overlap{state.gMainConn.get(), nullptr, nullptr};
    // The run clears and sets flags in the state it is given. Working on a copy keeps the earlier
    // result in state.overlap.
    OverlapState scratch = state.overlap;
    coords::CurrentProject project = shell.currentProject();
    return overlapVerdict(Check_Project_Overlap(overlap, scratch, project, table, sqxh, shell.regState().oldXkzh));
  };
  // print and remote are copied into the lambda because it outlives this call, while state and
  // shell are held by reference and must outlive the services.
  services.showOverlapWindow = [&state, &shell, print, remote](QWidget* parent, const coords::CurrentProject& project) {
    showOverlapWindow(state, parent, project, shell.regState().checkCood, shell.regState().oldXkzh, print, remote);
  };
}

}  // namespace spatial
