#pragma once
// The server link wired into the program: the query screen's 设置.., the overlap window's 远程..,
// the map window's 远程矩形空间提取 and the menu's 登记至远程服务器, all on the process's RemoteLink.

#include "veltrane/spatial/SpatialServices.h"

namespace ui {
class CommandRegistry;
}
class QWidget;
namespace session {
struct AppState;
}
namespace mapwindow {
struct MapWindowServices;
}
namespace query {
struct QueryEnvironment;
}

namespace veltrane {

/// Fills remoteServer and releaseRemote of the query screen's environment.
void addQueryServerLink(session::AppState& state, query::QueryEnvironment& environment);
/// The overlap window's 远程.. and its closing.
spatial::RemoteAccess overlapServerLink(session::AppState& state);
/// The map window's remote extraction.
void addMapServerLink(session::AppState& state, mapwindow::MapWindowServices& services);
/// 登记至远程服务器 (F8).
void registerServerLink(session::AppState& state, ui::CommandRegistry& commands, QWidget* mainWindow);

}  // namespace veltrane
