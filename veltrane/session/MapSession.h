#pragma once
// The map library of the session and what hangs on it: the library oSpaDB and the compound map
// rCompoundMap that the main window hosts, the attribute database, the context the figure and layer
// procedures work on, and the map window once it is loaded.

#include "common/core/db/Connection.h"
#include "forms/coords/MapContext.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QWidget;

namespace session {

struct MapSession {
  MapSession();
  ~MapSession();
  MapSession(const MapSession&) = delete;
  MapSession& operator=(const MapSession&) = delete;

  mapengine::MapLibrary oSpaDB;         // MAINMENU.oSpaDB: opened at login
  mapengine::CompoundMap rCompoundMap;  // MAINMENU.rCompoundMap: the compound map "项目范围"
  int gMapHandle = 0;
  QString gMapDBPath;  // the attribute database, as the library reports it
  std::unique_ptr<db::Connection> gMapDB;
  /// What the figure and layer procedures work on; filled at login. Its map window is frmMap,
  /// loaded (hidden) on first use.
  forms::MapContext mapContext;
  /// Loads the map window (hidden) on first use and returns it; nullptr when it could not open its
  /// compound map (the program has then been ended). Installed by the map area (installMapWindow),
  /// which reads the window as its own type (loadedMapWindow, loadMapWindow).
  std::function<QWidget*()> mapWindowLoader;
  QPointer<QWidget> mapWindow;        // the loaded map window, if any
  bool mapWindowUnavailable = false;  // the last load could not open the compound map

  // --- The map window's state, read by the queries, pop-ups and checks ---
  /// Counters of the clicks on the toggling query tools (点选查询, 半径查询, 交互输入多边形, 读文件输入多边形,
  /// 政区查询); 2 is the resting value, an odd count means the tool was switched on.
  std::array<int, 5> gToolClicks{2, 2, 2, 2, 2};
  double gFocusCenterX = -1;  // centre of the current case's figure (map coordinates); -1: none
  double gFocusCenterY = -1;
  std::array<double, 4> gFocusRect{};  // the return view: left, top, right, bottom
  QString gPickSqxh;                   // 申请序号 behind the last point query that found a record
  int gRegLayerPos = -1;               // where Raise_RegLayer took 采矿申请登记 from; -1: not raised
  double gDragStartX = 0;              // map point of the last press on the map
  double gDragStartY = 0;
  bool gShowCircle = false;  // redraw the last radius query's circle after each drawing
  double gCircleCenterX = 0;
  double gCircleCenterY = 0;
  double gCircleRadius = 0;       // metres
  bool gSeekResultLoaded = true;  // false: new hits wait in kyqwk.txt for the result list
  /// The map sheet's ruler labels (11 along x, 6 along y, the second lines of y), kept from one
  /// print to the next while the program runs.
  QStringList sheetRulerX = QStringList(11, QString());
  QStringList sheetRulerY = QStringList(6, QString());
  QStringList sheetRulerYSub = QStringList(6, QString());
  /// Drops the map window, when one is loaded. Installed with the loader.
  std::function<void()> mapWindowCloser;
  /// The single mining-area sheet's values kept from one opening to the next.
  struct SinglMapState {
    int Flag = 0;  // scale entries accepted while the program runs
    int Row = 0;   // grid columns and rows of the last drawing at a typed scale
    int Col = 0;
    bool Fprint = false;             // the sheet is drawn for the printer
    double Text = 0;                 // the automatic scale's denominator
    double a1 = 0, b1 = 0, Dxy = 0;  // grid window and spacing, metres
    QString StrNote;                 // the automatic scale's text, "1:5000"
  } singlMap;

  /// The map window, loaded hidden when it is not loaded yet; nullptr when it could not open its
  /// compound map (the program has then been ended).
  QWidget* loadMapWindow() { return mapWindowLoader ? mapWindowLoader() : nullptr; }
  /// Drops the map window and closes the compound map, the library and the attribute database.
  void close();
};

}  // namespace session
