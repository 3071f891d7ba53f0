#pragma once
// The commands that the areas of the program register with the main window's menu.

namespace ui {
class CommandRegistry;
}

namespace veltrane {

class ProgramWindow;

/// Registers every area's commands (coordinates, registration ...) for the main window.
void registerAreaCommands(ProgramWindow& mainWindow, ui::CommandRegistry& commands);

}  // namespace veltrane
