#pragma once
// The menu item Veridane(&C): starts the verification tool of the program folder as a process of
// its own, with the logged-in user handed over as VeridaneHandOver.h describes. Veltrane does not
// wait for it and keeps no link to it.

#include <QString>

class QWidget;
namespace session {
struct AppState;
}

namespace veltrane {

/// The tool's program file in the program folder.
QString veridaneProgramPath();

/// Starts the tool. A missing program file is reported ("没有找到Veridane工具软件..."), and so is a
/// program that cannot be started; false then.
bool startVeridane(const session::AppState& state, QWidget* parent);

}  // namespace veltrane
