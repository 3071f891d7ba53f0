#pragma once
// The spatial checks as the other areas reach them: the district and overlap checks of the
// completions and the overlap window (RegServices), and the overlap window, district check and
// batch window of the map window, on the program's state.

#include <QString>
#include <functional>
#include <utility>

namespace session {
struct AppState;
}
namespace coords {
struct CurrentProject;
}
namespace forms {
class RegShell;
}  // namespace forms
class QWidget;

namespace db {
class Connection;
}

namespace printing {
class ProgramPrinter;
}

namespace spatial {

/// The printer of the printouts and the paper-manual flag, from the shell.
struct PrintAccess {
  std::function<printing::ProgramPrinter*()> printer;
  std::function<bool()> paperManual;
};

/// The server link of the overlap window's 远程..: the login (the linked connection and its kind, a
/// null connection when none was made) and the closing of the link. Empty: 远程.. stays disabled.
struct RemoteAccess {
  std::function<std::pair<db::Connection*, QString>(QWidget* parent)> remoteServer;
  std::function<void(QWidget* parent, bool closing)> releaseRemote;
};

/// Fills checkDistrict, checkOverlap, recheckOverlap and showOverlapWindow of the shell's services. The overlap
/// check draws each overlapping pair into the temporary layers 临时项目 and 查重临时层.
void installSpatialServices(session::AppState& state, forms::RegShell& shell, const PrintAccess& print,
                            const RemoteAccess& remote = {});

/// The overlap window (frmCdjy01), modal, on a case whose table, printSqxh, cood and rect are set;
/// checkCood goes into the header row of 重叠信息, oldXkzh leaves a changed right's own figure out.
void showOverlapWindow(session::AppState& state, QWidget* parent, const coords::CurrentProject& project,
                       const QString& checkCood, const QString& oldXkzh, const PrintAccess& print,
                       const RemoteAccess& remote = {});

/// MineView1 on the last map pick in the current case's table, modeless; an open one is closed first.
void showMineView1(session::AppState& state, QWidget* parent);

/// Check_Project_Bound on the program's state.
void checkProjectBound(session::AppState& state, QWidget* parent, const QString& table, qint64 sqxh, int mode);

}  // namespace spatial
