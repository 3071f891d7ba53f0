#pragma once
// The map window "矿业权申请登记图": the compound map "矿业权图" of the open map library on a map
// canvas, centred on the case a screen hands over, with browsing, projections, the scale, layer and
// cursor read-outs, picking with its pop-ups, the spatial queries and their result list, measuring,
// locating and the buffer queries. Loading it (also when only its compound-map control is used,
// without showing it) attaches its control to the open map library and opens "矿业权图"; the
// login's layer rebuild and the figure procedures draw through that control.

#include "veltrane/map/MapQueryContext.h"
#include "veltrane/map/MapWindowAccess.h"

#include "mapcanvas/MapCanvas.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

namespace coords {
struct CurrentProject;
}

class QAction;
class QMenu;
class QToolBar;
class QComboBox;
class QLabel;
class QLineEdit;
namespace session {
struct AppState;
}

namespace mapwindow {
class Disp_Result;
class FrmKeyBoardQue;
class frmPointseekdataview;
class InfoPopup;
class frmMap;
enum class QueryTool;
enum class PopupKind;

/// Windows of other subsystems that the map window opens; an empty entry leaves its command
/// disabled.
struct MapWindowServices {
  std::function<void(QWidget* parent)> showCoordConversion;  // 坐标转换 (frmCord)
  /// The overlap window (frmCdjy01), modal, on the case (table, printSqxh, cood, rect) and the
  /// coordinates handed over to check (checkCood).
  std::function<void(QWidget* parent, const coords::CurrentProject& project, const QString& checkCood)> overlapWindow;
  /// Check_Project_Bound (table, 申请序号, show-pass flag).
  std::function<void(QWidget* parent, const QString& table, qint64 sqxh, int showPass)> checkProjectBound;
  std::function<void(QWidget* parent)> alarmSeek;        // the batch out-of-bounds window (frmAlarmSeek)
  std::function<void(QWidget* parent)> printMap;         // 地图打印
  std::function<void(QWidget* parent)> showCoordinates;  // 矿区坐标 of the pop-ups (MineView1)
  /// 远程矩形空间提取: the server dialog, modeless, in its extraction mode for the dragged rectangle
  /// (west, north, east, south, decimal degrees). Empty: the item stays disabled.
  std::function<void(frmMap* window, double left, double top, double right, double bottom)> remoteExtraction;
};

class frmMap : public QMainWindow, public MapWindowAccess {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5010;

  explicit frmMap(session::AppState& state, QWidget* parent = nullptr);
  ~frmMap() override;

  /// Steps of the load up to the compound map: help context, tool counters, the map handle, attach
  /// and open "矿业权图". False when the map cannot be opened.
  bool load();
  /// How often a shown map window looks for other clerks' commits (ms): [Map] CatchUpMs of
  /// veltrane.ini in the program folder, 2 000 unless set (at least 10).
  static int catchUpIntervalMs();
  /// Brings the map library up to what other clerks committed and draws what changed, keeping the
  /// view and what is drawn on the map. report: a library that could not be read is told (a lost
  /// connection to the server in the program's words). False when it could not be read.
  bool followLibrary(bool report);
  /// The rest of the load: the view on the current case (its table and 申请序号) or the whole map.
  void showCurrentCase();

  /// frmMap.oCompoundMap: the window's compound-map control.
  mapengine::CompoundMap& oCompoundMap() override { return mCompoundMap; }
  mapcanvas::MapCanvas* canvas() const override { return mCanvas; }
  MapWindowServices& services() { return mServices; }
  session::AppState& state() override { return mState; }
  MapQueryContext queryContext() override;

  // MapView
  bool isMapWindow() const override { return true; }
  mapengine::CompoundMap& layerConfigs() override { return mCompoundMap; }
  void refresh() override { mCanvas->refresh(); }

  // --- public members ---
  qint64 ooEntityOID = 0;
  bool Celiang = false;
  bool IsCircle = false;
  double radius = 0;

  /// The menu item or toolbar button of a control name ("mnu_Rseek", "PointSeek" ...).
  QAction* item(const QString& name) const { return mItems.value(name); }
  /// Runs a menu item or toolbar button as a click would.
  void trigger(const QString& name);
  void Reset_ToolChecks();
  void SetFocusEntity(qint64 lEntityOID);
  /// Buffers a figure into a new library layer NewMaplayerName; true when it holds the polygon.
  bool MakeBuffer(qint64 entityOid, const QString& NewMaplayerName, double BufferWidth) override;
  void Clear_TempMaplayer(const QString& LayerName);
  /// True while 远程矩形空间提取 is ticked (the remote extraction mode).
  bool remoteExtractionMode() const { return isChecked(QStringLiteral("mnu_RomoteShapeTake")); }
  /// Ends the remote extraction mode: the item unticked, the rectangle removed, the map redrawn.
  void endRemoteExtraction();
  void Raise_RegLayer();
  void Restore_RegLayer();
  /// Locate_Project: selects a record's figure and focuses the map on it.
  void Locate_Project(const QString& layer, qint64 sqxh);
  QString curEntityName() const;
  Disp_Result* resultList() const;
  InfoPopup* popup(PopupKind kind) const;
  /// Shows the result list with the hits of the last query (the loaded flag set false first).
  void showResultList() override;
  /// Runs the polygon query on a closed ring of map coordinates (the traced or typed polygon).
  void Seek_By_Polygon(const mapengine::Figure& polygon);
  void Seek_By_Buffer() override;
  void Seek_By_Radius(const mapengine::MapPoint& centre, double radiusMetres);
  /// The buffer width of 选择实体 and the typed coordinates (frmBuffWidth's box), "" when none.
  QString bufferWidthText() const override { return mBufferWidthText; }
  bool askBufferWidth();
  FrmKeyBoardQue* keyboardWindow();
  /// frmPointseekdataview: the attribute view of the remote point query, loaded at its first use and
  /// kept (with the clerk's field choice) until it is closed or the map window closes.
  frmPointseekdataview* attributeView();
  /// The point query on a figure of a remote layer: its record's chosen fields in the attribute view
  /// (modeless). Nothing happens for another layer, a layer of no remote table or a figure that is no area.
  void RematePointQuery(qint64 entityOID);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildMenus();
  void addMenuItems();
  void connectMenuItems();
  void buildToolbar();
  void addToolButtons(QToolBar* Toolbar1);
  void connectToolButtons();
  /// The longitude and latitude read-outs at the toolbar's right end.
  void addReadouts(QToolBar* Toolbar1);
  /// Runs run when the menu item or toolbar button of the name is triggered.
  void onTriggered(const char* name, std::function<void()> run);
  void buildStatusPanel();
  /// The share of the library's copy on this machine built so far, while it is built behind the map.
  void showCopyProgress();
  QAction* addItem(QMenu* menu, const QString& name, const QString& caption, bool checkable = true);
  void connectCanvas();
  void startRemoteExtraction();
  void check(const QString& name, bool on = true);
  bool isChecked(const QString& name) const;
  void browse(const QString& name, int tool);
  void reset();
  void setProjection(const QString& name, int mode, int code);
  void queryTool(QueryTool tool);
  void onPressed(int button, const QPoint& at);
  void onMoved(int button, const QPoint& at);
  void onReleased(int button, const QPoint& at);
  void onPicked(int button, const QPoint& at);
  void onEntitySelected(qint64 oid);
  bool pointQuery(qint64 oid);
  /// The catch-up of the click under way (made when the button went down): false when the library
  /// could not be read, which is told once a click.
  bool pickCatchUp();
  void onViewDrawn();
  void onTimer();
  void measureLength();
  void measureArea();
  void lengthOfSelected();
  void areaOfSelection();
  bool startBuffer(const QString& item, bool removeLine);
  void checkOverlap();
  void checkDistrict();
  void enableServices();
  void bufferTraced();
  void bufferSelected();
  void bufferTyped();
  void runBufferQuery(qint64 entityOid);
  void openLocate();
  void showPopup(PopupKind kind, const QStringList& values);
  void unloadWindows();
  void writeFocusLayer();
  mapengine::ProjType libraryKind() const;

  session::AppState& mState;
  MapWindowServices mServices;
  mapengine::CompoundMap mCompoundMap;
  mapcanvas::MapCanvas* mCanvas = nullptr;
  QHash<QString, QAction*> mItems;
  QLineEdit* txtLongitude = nullptr;
  QLineEdit* txtLatitude = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* mCopyStatus = nullptr;  // shown while the library's copy on this machine is built
  QComboBox* cmbLayer = nullptr;
  QLineEdit* CurEntityName = nullptr;
  QTimer Timer1;
  QTimer mFollow;                                           // looks for other clerks' commits while the window is shown
  std::optional<mapengine::MapLibrary::CatchUp> mPickLook;  // the click under way
  bool mPickTold = false;
  int mHighlightShown = 0;
  bool mResizeSeen = false;
  qint64 mPickedEntity = 0;
  double mBufferWidth = 0;
  QString mBufferWidthText;
  QPointer<Disp_Result> mResultList;
  QPointer<FrmKeyBoardQue> mKeyboard;
  QPointer<frmPointseekdataview> mAttributeView;
  QHash<int, QPointer<InfoPopup>> mPopups;
};

}  // namespace mapwindow
