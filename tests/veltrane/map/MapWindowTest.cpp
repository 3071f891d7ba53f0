#include "MapWindowFixture.h"

#include "veltrane/map/Disp_Result.h"
#include "veltrane/map/DistrictSeek.h"
#include "veltrane/map/InfoPopup.h"
#include "veltrane/map/MapCommands.h"
#include "veltrane/map/MapWindowLoader.h"
#include "veltrane/map/frmOrientate.h"

#include "common/core/db/SchemaNames.h"
#include "common/gui/ui/CommandRegistry.h"
#include "forms/frame/RegServices.h"
#include "mapengine/MapLibrary.h"
#include "support/Reads.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

namespace {

using mapengine::MapPoint;

}  // namespace

mapwindow::frmMap* MapWindowFixture::openFromCaseScreen(ui::CommandRegistry& commands, forms::RegServices& services,
                                                        qint32 sqxh) {
  mapwindow::registerMapCommands(commands, *state, services, nullptr, {});
  if (!services.showMap) return nullptr;
  state->gCurProject.table = schema::kRegisterTable;
  state->gCurProject.sqxh = db::CaseSerial(sqxh);
  services.showMap(nullptr);
  window = mapwindow::loadedMapWindow(*state);
  return window;
}

namespace {

TEST_P(MapWindowFixture, FromTheCaseScreenARadiusQueryListsTheRightsInTheCircleAndATickFocusesTheMap) {
  // The case screen's map command opens the window on its case, as Register's 图查询 does.
  ui::CommandRegistry commands;
  forms::RegServices services;
  ASSERT_NE(openFromCaseScreen(commands, services, 1), nullptr);
  EXPECT_EQ(state->gCurEntityOID, right1);
  window->canvas()->setViewRect(116.95, 38.95, 117.25, 39.1);
  window->canvas()->waitForFrame();
  window->trigger(QStringLiteral("mnu_Rseek"));
  ASSERT_TRUE(window->item(QStringLiteral("mnu_Rseek"))->isChecked());
  // From the middle of right 1 to a point 12 km east: rights 1 and 2 (and the planning area) lie within.
  drag(windowPointOf({117.01, 39.01}), windowPointOf({117.15, 39.01}));
  EXPECT_EQ(hitLines(), (QStringList{"采矿申请登记,1", "采矿申请登记,2", "国家规划区域,7"}));
  EXPECT_TRUE(state->gShowCircle);
  EXPECT_GT(state->gCircleRadius, 11000);
  mapwindow::Disp_Result* list = window->resultList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(state->gSeekResultLoaded);
  EXPECT_EQ(list->grid()->rowCount(), 2);
  EXPECT_EQ(list->statusText(), "记录总数: 2");
  list->clickCell(2, 1);
  EXPECT_EQ(list->markedRow(), 2);
  EXPECT_EQ(window->canvas()->selection(), mapengine::OidList{right2});
  list->clickCell(2, 1);  // a second click only removes the mark
  EXPECT_EQ(list->markedRow(), -1);

  // 文件 writes the hits into a new register file, each table's rows numbered from 1.
  // The program folder's empty template, apart from the test's register (on SQLite a copy of it).
  TempProgramFolder programFolder;
  ASSERT_TRUE(programFolder.copyStaged(QStringLiteral("采矿权.SYS")));
  const QString path = programFolder.filePath(QStringLiteral("hits.mdb"));
  list->hooks().chooseExportFile = [&](QWidget*) { return path; };
  list->fileButton()->click();
  EXPECT_EQ(messages.texts().last(), "记录输出完成！");
  db::Connection file;
  ASSERT_TRUE(file.openFile(path));
  const db::Recordset rows = readRows(file.query(QStringLiteral("select 申请序号, 矿山名称 from ") +
                                                 schema::kRegisterTable + QStringLiteral(" order by 申请序号")));
  ASSERT_EQ(rows.rowCount(), 2);
  EXPECT_EQ(rows.at(0).text(QStringLiteral("矿山名称")), "一号矿");
  EXPECT_EQ(rows.at(1).text(QStringLiteral("申请序号")), "2");
  EXPECT_EQ(readValue(file.scalar(QStringLiteral("select count(*) from ") + schema::kPlanningAreaTable)).toInt(), 1);

  // 返回 closes the list and clears the query's drawings: the red circle is not drawn again.
  list->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(state->gShowCircle && state->gCircleRadius > 1);
}

TEST_P(MapWindowFixture, TheCaseScreensMapCommandOpensTheWindowOnTheCase) {
  ui::CommandRegistry commands;
  forms::RegServices services;
  ASSERT_NE(openFromCaseScreen(commands, services, 2), nullptr);
  EXPECT_EQ(state->gCurEntityOID, right2);
  EXPECT_EQ(state->gCurProject.printSqxh, db::CaseSerial(2));
  // The return view: three times the figure's extent about its centre.
  EXPECT_NEAR(state->gFocusCenterX, 117.11, 1e-9);
  EXPECT_NEAR(state->gFocusRect[0], 117.08, 1e-9);
  EXPECT_NEAR(state->gFocusRect[1], 39.04, 1e-9);
  EXPECT_EQ(window->canvas()->highlighted(), mapengine::OidList{right2});
  EXPECT_TRUE(commands.contains(QStringLiteral("Map_Query")));
  EXPECT_TRUE(commands.contains(QStringLiteral("SET_LAYER")));
}

TEST_P(MapWindowFixture, ACaseWithoutAFigureIsDrawnIntoTheCaseLayerOfTheOneWindowBeingLoaded) {
  // A pending application has no figure in its register layer: the window being loaded draws it
  // into its own case layer instead of loading another map window for that.
  addCase(4, QStringLiteral("四号矿"), 117.30, 39.30, 0.02);
  state->gCurProject.table = schema::kRegisterTable;
  state->gCurProject.sqxh = db::CaseSerial(4);
  window = mapwindow::loadMapWindow(*state);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(state->mapWindow.data(), window);
  int windows = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) windows += qobject_cast<mapwindow::frmMap*>(widget) ? 1 : 0;
  EXPECT_EQ(windows, 1);
  ASSERT_GT(state->gCurEntityOID, 0);
  EXPECT_EQ(state->oSpaDB.entity(state->gCurEntityOID).layerName(), QStringLiteral("勘探申请"));
  EXPECT_EQ(window->canvas()->highlighted(), mapengine::OidList{state->gCurEntityOID});
}

TEST_P(MapWindowFixture, ACaseWithoutARowYetReloadsTheOpenWindowOnTheWholeMapAndKeepsTheReturnView) {
  // A new or fetched but unsaved application hands over 0 or -1: the open window is loaded afresh
  // and shows every figure; 复位 still returns to the case shown before.
  const struct {
    const char* table;
    qint32 sqxh;
  } cases[] = {{"采矿变更登记", 0}, {"采矿申请登记", -1}, {"采矿变更登记", -1}, {"采矿申请登记", 0}};
  for (const auto& c : cases) {
    ui::CommandRegistry commands;
    forms::RegServices services;
    ASSERT_NE(openFromCaseScreen(commands, services, 2), nullptr);
    const QPointer<mapwindow::frmMap> before = window;
    const double centreX = state->gFocusCenterX;
    window->canvas()->setViewRect(117.0, 39.0, 117.02, 39.02);
    state->gCurProject.table = QString::fromUtf8(c.table);
    state->gCurProject.sqxh = db::CaseSerial(c.sqxh);
    services.showMap(nullptr);
    window = mapwindow::loadedMapWindow(*state);
    ASSERT_NE(window, nullptr) << c.table << c.sqxh;
    EXPECT_TRUE(before.isNull()) << "the open window was unloaded";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(state->gCurEntityOID, -1);
    EXPECT_TRUE(window->canvas()->highlighted().isEmpty());
    EXPECT_EQ(state->gFocusCenterX, centreX);
    EXPECT_EQ(state->gCurProject.printSqxh, db::CaseSerial(2));  // set by the last case that had a row
    window->resize(1000, 700);  // the layout of the shown window, as the event loop would give it
    QCoreApplication::sendPostedEvents();
    window->canvas()->waitForFrame();
    const mapengine::MapRect shown = window->canvas()->visibleExtent();
    for (const mapengine::MapPoint& p : {mapengine::MapPoint{117.01, 39.01}, mapengine::MapPoint{117.115, 39.015}})
      EXPECT_TRUE(shown.minX < p.x && p.x < shown.maxX && shown.minY < p.y && p.y < shown.maxY) << c.table << c.sqxh;
  }
}

TEST_P(MapWindowFixture, APickWithThePointQueryOnOpensThePopupOfTheRight) {
  ASSERT_NE(openWindow(), nullptr);
  window->trigger(QStringLiteral("PointSeek"));
  ASSERT_TRUE(window->item(QStringLiteral("mnu_pointseek"))->isChecked());
  const QPoint at = windowPointOf({117.115, 39.015});
  QTest::mouseClick(window->canvas(), Qt::LeftButton, {}, at);
  mapwindow::InfoPopup* popup = window->popup(mapwindow::PopupKind::Right);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->value(0), "C100000201002");
  EXPECT_EQ(popup->value(1), "二号矿");
  EXPECT_EQ(state->gPickSqxh, "2");
  EXPECT_EQ(state->gCurProject.table, "采矿申请登记");
  EXPECT_EQ(window->curEntityName(), "二号矿");
  // The pick clears the tool checks after the selection was answered.
  EXPECT_FALSE(window->item(QStringLiteral("mnu_pointseek"))->isChecked());
}

// The pop-up stands at the left edge of the screen, near its foot, but clear of the map window's
// status panel, whose scale and layer the clerk reads while picking.
TEST_P(MapWindowFixture, ThePopupOfAPickLeavesTheScaleInView) {
  ASSERT_NE(openWindow(), nullptr);
  const QRect free = window->screen()->availableGeometry();
  window->setGeometry(free);
  QCoreApplication::sendPostedEvents();
  window->canvas()->waitForFrame();
  window->trigger(QStringLiteral("PointSeek"));
  QTest::mouseClick(window->canvas(), Qt::LeftButton, {}, windowPointOf({117.115, 39.015}));
  mapwindow::InfoPopup* popup = window->popup(mapwindow::PopupKind::Right);
  ASSERT_NE(popup, nullptr);
  const QStatusBar* panel = window->statusBar();
  const QRect scale(panel->mapToGlobal(QPoint(0, 0)), panel->size());
  EXPECT_FALSE(popup->frameGeometry().intersects(scale));
  EXPECT_TRUE(free.contains(popup->frameGeometry()));
  EXPECT_EQ(popup->frameGeometry().left(), free.left());
}

TEST_P(MapWindowFixture, TheDistrictQuerySearchesTheWholeCountyOfTwoPolygons) {
  ASSERT_NE(openWindow(), nullptr);
  EXPECT_EQ(readValue(DistrictSeek::Seek_By_District(window->queryContext(), county)),
            DistrictSeek::DistrictResult::Written);
  EXPECT_EQ(hitLines(), (QStringList{"采矿申请登记,1", "采矿申请登记,2", "采矿申请登记,3", "国家规划区域,7"}));
  EXPECT_EQ(readValue(DistrictSeek::Seek_By_District(window->queryContext(), right1)),
            DistrictSeek::DistrictResult::NotDistrict);
}

TEST_P(MapWindowFixture, AHitListOfManyFiguresKeepsTheirOrderAndLeavesOutFiguresWithoutASerial) {
  // More figures than are read in one group: every one with its serial, but a figure without an
  // attribute row and one whose row holds no serial (an empty OID is passed over too).
  mapengine::MapLayer rights = state->oSpaDB.layer(schema::kRegisterTable);
  // The lines follow the order of the OIDs given, across layers.
  const qint64 planning =
      addFigure(schema::kPlanningAreaTable, QStringLiteral("申请序号"), QStringLiteral("8"), 119, 41, 0.01);
  mapengine::OidList oids{planning, right3, 0, right1, right2};
  QStringList expected{"国家规划区域,8", "采矿申请登记,3", "采矿申请登记,1", "采矿申请登记,2"};
  for (int i = 0; i < 600; ++i) {
    const double x = 118 + (i % 40) * 0.01, y = 40 + (i / 40) * 0.01;
    if (i == 499) {
      oids.add(rights.addFigure(mapengine::Figure::area({{x, y}, {x + 0.005, y}, {x, y + 0.005}, {x, y}})).first());
    } else if (i == 550) {
      oids.add(addFigure(schema::kRegisterTable, QStringLiteral("申请序号"), QVariant(), x, y, 0.005));
    } else {
      oids.add(addFigure(schema::kRegisterTable, QStringLiteral("申请序号"), QString::number(1000 + i), x, y, 0.005));
      expected << QStringLiteral("采矿申请登记,%1").arg(1000 + i);
    }
  }
  ASSERT_NE(openWindow(), nullptr);
  EXPECT_EQ(readValue(DistrictSeek::Write_SeekResult(window->queryContext(), oids)), expected);
}

TEST_P(MapWindowFixture, RestoreRegLayerPutsTheLayerBackWhereTheRaiseFoundIt) {
  ASSERT_NE(openWindow(), nullptr);
  mapengine::CompoundMap& configs = window->oCompoundMap();
  const int home = configs.position(schema::kRegisterTable);
  ASSERT_GT(home, 0);
  window->Raise_RegLayer();
  window->Raise_RegLayer();  // a second raise leaves the remembered place alone
  EXPECT_EQ(configs.position(schema::kRegisterTable), 0);
  window->Restore_RegLayer();
  EXPECT_EQ(configs.position(schema::kRegisterTable), home);
}

TEST_P(MapWindowFixture, LocatingBindsTheTypedNameAndRefusesLayersThatAreNotOffered) {
  ASSERT_NE(openWindow(), nullptr);
  mapwindow::frmOrientate locate(*window, *state);
  locate.setRightMode(true);
  struct Case {
    const char* layer;
    const char* name;
    bool found;
    const char* message;
  };
  const Case cases[] = {
      {"采矿申请登记", "二号", true, nullptr},
      {"采矿申请登记", "二'号", false, "底图上该矿权不存在，请重新定位！"},
      {"采矿申请登记", "%矿", true, nullptr},  // "%" still widens the search
      {"采矿申请登记 where 1=1 --", "矿", false, "请从列表中选择图层！"},
  };
  for (const Case& c : cases) {
    messages.shown.clear();
    locate.layerBox()->setEditText(QString::fromUtf8(c.layer));
    locate.nameBox()->setText(QString::fromUtf8(c.name));
    locate.locate();
    EXPECT_EQ(messages.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.name;
  }
  EXPECT_NEAR(state->gFocusCenterX, 117.01, 1e-9);  // the first match of "%矿" is right 1
}

INSTANTIATE_TEST_SUITE_P(Engines, MapWindowFixture, bothEngines(), engineParamName);

}  // namespace
