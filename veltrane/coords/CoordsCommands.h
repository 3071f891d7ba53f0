#pragma once
// The commands of the coordinates area, registered with the program's menu.

#include <functional>

class CommandRegistry;
class QWidget;

/// 坐标转换 (Coor_Tans): the coordinate conversion window, modeless; one instance. showHelp opens a
/// help context of the program.
void registerCoordsCommands(CommandRegistry& commands, QWidget* mainWindow, std::function<void(int)> showHelp);
