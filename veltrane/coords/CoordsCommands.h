#pragma once
// The commands of the coordinates area, registered with the program's menu.

#include <functional>

namespace ui {
class CommandRegistry;
}
class QWidget;

namespace casecoords {

/// 坐标转换 (Coor_Tans): the coordinate conversion window, modeless; one instance. showHelp opens a
/// help context of the program.
void registerCoordsCommands(ui::CommandRegistry& commands, QWidget* mainWindow, std::function<void(int)> showHelp);

}  // namespace casecoords
