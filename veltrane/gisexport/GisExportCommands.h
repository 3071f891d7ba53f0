#pragma once
// The menu commands of the GIS export files: 转换通用GIS明码格式 (mnu_transmapgis) opens the export
// window and 出图控制点转MAPGIS明码 (mnu_FourPnts) the control-point window, both modeless; a window
// already open is brought forward.

namespace ui {
class CommandRegistry;
}
class QWidget;
namespace session {
struct AppState;
}

namespace gisexport {

void registerGisExportCommands(ui::CommandRegistry& commands, session::AppState& state, QWidget* mainWindow);

}  // namespace gisexport
