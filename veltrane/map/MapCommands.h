#pragma once
// The commands of the map area: the menu items 图形查询浏览 and 图层显示配置, and the map command
// (图查询, toolbar key "Map") of the registration screens.

#include <functional>

namespace ui {
class CommandRegistry;
}
class QWidget;
namespace session {
struct AppState;
}
namespace forms {
struct RegServices;
}  // namespace forms

namespace mapwindow {
struct MapWindowServices;

/// Registers the menu items and fills the screens' map services. coordConversion runs the main
/// window's 坐标转换 (the map window's item of the same name opens it too); printMap the map window's
/// 地图打印, given the map window (empty: the item stays disabled). addServices fills further
/// windows of other areas into the map window's services (the spatial checks).
void registerMapCommands(ui::CommandRegistry& commands, session::AppState& state, forms::RegServices& services,
                         QWidget* mainWindow, std::function<void()> coordConversion,
                         std::function<void(QWidget*)> printMap = {},
                         const std::function<void(MapWindowServices&)>& addServices = {});

}  // namespace mapwindow
