#include "veltrane/map/MapCommands.h"

#include "veltrane/map/LayerDisplayDialog.h"
#include "veltrane/map/MapWindowLoader.h"

#include "common/gui/ui/CommandRegistry.h"
#include "forms/frame/RegServices.h"
#include "veltrane/session/AppState.h"

#include <QApplication>

namespace {

void showMapWindow(frmMap* window) {
  window->showMaximized();
  window->raise();
  window->activateWindow();
}

}  // namespace

void registerMapCommands(CommandRegistry& commands, AppState& state, RegServices& services, QWidget* mainWindow,
                         std::function<void()> coordConversion, std::function<void(QWidget*)> printMap,
                         const std::function<void(MapWindowServices&)>& addServices) {
  MapWindowServices mapServices;
  mapServices.printMap = std::move(printMap);
  if (addServices) addServices(mapServices);
  if (coordConversion) mapServices.showCoordConversion = [coordConversion](QWidget*) { coordConversion(); };
  installMapWindow(state, mapServices);

  // 图形查询浏览: the whole map; a loaded window only comes forward.
  commands.add(QStringLiteral("Map_Query"), [&state] {
    state.gCurProject.sqxh = CaseSerial(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmMap* window = state.loadMapWindow();
    QApplication::restoreOverrideCursor();
    if (window) showMapWindow(window);
  });
  commands.add(QStringLiteral("SET_LAYER"), [&state, mainWindow] {
    frmMap* window = state.loadMapWindow();
    if (!window) return;
    LayerDisplayDialog dialog(window->oCompoundMap(), mainWindow);
    if (dialog.exec() == QDialog::Accepted) window->refresh();
  });
  // A case screen's map command: the window is loaded afresh on the screen's case.
  services.showMap = [&state](QWidget*) {
    if (state.mapWindow) {
      state.mapWindow->close();
      delete state.mapWindow.data();
    }
    if (frmMap* window = state.loadMapWindow()) showMapWindow(window);
  };
  services.closeMap = [&state] {
    if (state.mapWindow) state.mapWindow->close();
  };
}
