/*
 * Connects the map commands and the case screens' map services to the map window and its dialogs.
 * Each handler loads the window on demand or asks for the loaded one, and gives up quietly when
 * there is none. The handlers run long after registration and hold the application state by
 * reference, so the state must outlive the registry and the services.
 */
#include "veltrane/map/MapCommands.h"

#include "veltrane/map/ImgTransForm.h"
#include "veltrane/map/LayerDisplayDialog.h"
#include "veltrane/map/MapWindowLoader.h"
#include "veltrane/map/frmDisLayer.h"
#include "veltrane/map/frmImportMap.h"
#include "veltrane/map/frmMapLayerManage.h"

#include "common/gui/ui/CommandRegistry.h"
#include "forms/frame/RegServices.h"
#include "veltrane/session/AppState.h"

#include <QApplication>
#include <QPointer>
#include <memory>

namespace mapwindow {

namespace {

void showMapWindow(frmMap* window) {
  window->showMaximized();
  window->raise();
  window->activateWindow();
}

}  // namespace

void registerMapCommands(ui::CommandRegistry& commands, session::AppState& state, forms::RegServices& services,
                         QWidget* mainWindow, std::function<void()> coordConversion,
                         std::function<void(QWidget*)> printMap,
                         const std::function<void(MapWindowServices&)>& addServices) {
  MapWindowServices mapServices;
  mapServices.printMap = std::move(printMap);
  // Runs after printMap is set and may replace it; a given coordConversion is set afterwards and
  // so takes precedence over what addServices supplies. All of it has to be in place before
  // installMapWindow.
  if (addServices) addServices(mapServices);
  if (coordConversion) mapServices.showCoordConversion = [coordConversion](QWidget*) { coordConversion(); };
  installMapWindow(state, mapServices);

  // 图形查询浏览: the whole map; a loaded window only comes forward.
  commands.add(QStringLiteral("Map_Query"), [&state] {
    // Cleared before the load, so that no case is current while the window is loaded.
    // services.showMap leaves the serial alone and so gets the screen's case.
    state.gCurProject.sqxh = db::CaseSerial(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmMap* window = loadMapWindow(state);
    QApplication::restoreOverrideCursor();
    if (window) showMapWindow(window);
  });
  commands.add(QStringLiteral("SET_LAYER"), [&state, mainWindow] {
    frmMap* window = loadMapWindow(state);
    if (!window) return;
    LayerDisplayDialog dialog(window->oCompoundMap(), mainWindow);
    // A cancelled dialog has changed nothing, so there is nothing to redraw.
    if (dialog.exec() == QDialog::Accepted) window->refresh();
  });
  // 导入矿权数据到图层: the rebuild works on the map window's map, loaded hidden when needed.
  commands.add(QStringLiteral("Trans_To_Layer"), [&state, mainWindow] {
    if (!loadMapWindow(state)) return;
    frmDisLayer window(state.mapContext, mainWindow);
    window.exec();
  });
  // 图层管理器: modeless, one at a time; it loads the map window (hidden) to reach its map.
  auto manager = std::make_shared<QPointer<frmMapLayerManage>>();
  commands.add(QStringLiteral("mnu_ManageMap"), [&state, mainWindow, manager] {
    // The QPointer turns null when the manager deletes itself on closing, so the next command
    // builds a new one; until then the open one is raised.
    QPointer<frmMapLayerManage>& open = *manager;
    if (open) return open->raise();
    if (!loadMapWindow(state)) return;
    frmMapLayerManage::Hooks hooks;
    hooks.showWholeMap = [&state] {
      // Looked up at each call, not captured: the map window can be closed or replaced while the
      // modeless manager stays open.
      frmMap* window = loadedMapWindow(state);
      if (!window) return;
      window->canvas()->showWholeMap();
      window->refresh();
    };
    // Takes its own copy of showWholeMap, since `hooks` is local and is moved into the manager
    // below. showWholeMap must therefore be assigned first.
    hooks.georeference = [&state, wholeMap = hooks.showWholeMap](QWidget* parent, const QString& layer) {
      frmMap* map = loadedMapWindow(state);
      if (!map) return;
      const auto setProjection = [&state](int mode, int code) {
        if (frmMap* loaded = loadedMapWindow(state)) loaded->canvas()->setProjection(mode, code);
      };
      ImgTransForm window(*map->canvas(), {{}, wholeMap, setProjection}, parent);
      window.SetThisLayer(layer);
      window.exec();
    };
    hooks.importLayers = [&state](QWidget* parent, const QString& path) {
      frmImportMap window(state.mapContext, parent);
      // The wait cursor covers only the opening of the chosen library and is restored before the
      // dialog takes input.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      window.SetImportDBName(path);
      QApplication::restoreOverrideCursor();
      window.exec();
    };
    open = new frmMapLayerManage(state.mapContext, std::move(hooks), mainWindow);
    open->setAttribute(Qt::WA_DeleteOnClose);
    open->show();
  });
  // A case screen's map command: the window is loaded afresh on the screen's case.
  services.showMap = [&state](QWidget*) {
    if (state.mapWindow) {
      state.mapWindow->close();
      // Deleted at once, so that loadMapWindow makes a new window instead of returning the one
      // already loaded.
      delete state.mapWindow.data();
    }
    if (frmMap* window = loadMapWindow(state)) showMapWindow(window);
  };
  services.closeMap = [&state] {
    if (state.mapWindow) state.mapWindow->close();
  };
}

}  // namespace mapwindow
