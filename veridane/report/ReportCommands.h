#pragma once
// The report area's commands in the tool's main window: 数据上报 and its item 数据文件(&F) open the
// report window, 数据汇总(&G) the merge window, each modally.

namespace veridane {
class DCMain;
struct VeridaneState;
}  // namespace veridane

namespace veridane::report {

void registerReportCommands(DCMain& window, VeridaneState& state);

}  // namespace veridane::report
