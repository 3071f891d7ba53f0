// The map window follows what other clerks commit, without a write of its own: a new right, a
// cancelled right (its figure deleted with its row) and a changed right (its figure drawn anew
// elsewhere) show at the window's first opening and, while it stays open, after its timer's
// catch-up; a pick names the new right. With the server stopped, a pick says so instead of "未设置".
#include "MapWindowFixture.h"

#include "veltrane/map/MapCommands.h"
#include "veltrane/map/MapWindowLoader.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/gui/ui/CommandRegistry.h"
#include "forms/frame/RegServices.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/UnitOfWork.h"
#include "support/TestServer.h"

#include <QSettings>
#include <QTest>

namespace {

const QString& kRights = schema::kRegisterTable;
const QColor kRightFill(255, 220, 220);  // the fill of 采矿申请登记 on the rights map

mapengine::Figure followSquare(double x, double y, double size) {
  return mapengine::Figure::area({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}});
}

class MapFollowTest : public MapWindowFixture {
 protected:
  /// How often the shown window looks for commits (veltrane.ini of the test's program folder).
  void setCatchUpInterval(int ms) {
    QSettings settings(ProgramFolder::filePath(QStringLiteral("veltrane.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Map/CatchUpMs"), ms);
  }

  /// Another clerk, on a connection and library of its own: registers right 4 with its figure,
  /// cancels right 2 (figure and row deleted) and draws right 3 anew at (117.35, 39.10).
  void commitAsAnotherClerk() {
    data.addClerks(1);
    db::Connection otherDb;
    mapengine::MapLibrary other;
    if (maps.server()) {
      ASSERT_TRUE(openRegisterOf(engineName(data.engine()), data.folder().path(), data.schema(), otherDb, 1).ok);
      const mapengine::MapOutcome opened = other.open(mapengine::LibraryLocation{maps.location().text, &otherDb});
      ASSERT_EQ(opened, mapengine::MapError::None) << opened.message.toStdString();
    } else {
      ASSERT_EQ(other.open(maps.location()), mapengine::MapError::None);
    }
    addCase(4, QStringLiteral("四号矿"), 117.30, 39.30, 0.02);
    mapengine::UnitOfWork unit(other);
    right4 = other.layer(kRights).addFigure(followSquare(117.30, 39.30, 0.02)).first();
    ASSERT_GT(right4, 0);
    EXPECT_TRUE(unit.insertRows(kRights, {{right4, QStringLiteral("4")}}));
    EXPECT_TRUE(unit.deleteRows(kRights, QStringLiteral("2")));
    EXPECT_EQ(other.deleteEntity(right2), mapengine::MapError::None);
    EXPECT_TRUE(unit.deleteRows(kRights, QStringLiteral("3")));
    EXPECT_EQ(other.deleteEntity(right3), mapengine::MapError::None);
    const qint64 redrawn = other.layer(kRights).addFigure(followSquare(117.35, 39.10, 0.02)).first();
    EXPECT_TRUE(unit.insertRows(kRights, {{redrawn, QStringLiteral("3")}}));
    const mapengine::WorkOutcome outcome = unit.commit();
    ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
  }

  /// The colour the window shows (its last sharp frame, or shown: one grab of it) at a map point.
  QColor shownAt(const mapengine::MapPoint& point, const QImage& shown = {}) const {
    const QImage image = shown.isNull() ? window->canvas()->grab().toImage() : shown;
    const QPoint at = windowPointOf(point);
    return image.rect().contains(at) ? image.pixelColor(at) : QColor();
  }

  /// The new right and the changed one drawn, the cancelled right and the changed one's old place not.
  bool showsTheirWork() const {
    const QImage shown = window->canvas()->grab().toImage();
    return shownAt({117.31, 39.31}, shown) == kRightFill && shownAt({117.36, 39.11}, shown) == kRightFill &&
           shownAt({117.11, 39.01}, shown) == QColor(Qt::white) && shownAt({117.51, 39.51}, shown) == QColor(Qt::white);
  }

  qint64 right4 = 0;
};

TEST_P(MapFollowTest, AnOpenWindowShowsAnotherClerksCommitsAfterItsCatchUp) {
  setCatchUpInterval(20);
  ASSERT_NE(openWindow(), nullptr);
  ASSERT_EQ(shownAt({117.11, 39.01}), kRightFill);
  ASSERT_EQ(shownAt({117.31, 39.31}), QColor(Qt::white));
  commitAsAnotherClerk();
  // Bounded only against a hang: the timer's catch-up comes within its interval and a frame.
  EXPECT_TRUE(QTest::qWaitFor([&] { return showsTheirWork(); }, 60000));
  // A pick names the new right from its attribute row and case row.
  QTest::mouseClick(window->canvas(), Qt::LeftButton, {}, windowPointOf({117.31, 39.31}));
  EXPECT_EQ(window->curEntityName(), QStringLiteral("四号矿"));
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

TEST_P(MapFollowTest, TheFirstOpeningShowsAnotherClerksCommits) {
  setCatchUpInterval(600000);  // no catch-up of the timer's before the test ends
  ui::CommandRegistry commands;
  forms::RegServices services;
  mapwindow::registerMapCommands(commands, *state, services, nullptr, {});
  // The login loads the window hidden; the clerk opens 图形查询浏览 after the other's commits.
  window = mapwindow::loadMapWindow(*state);
  ASSERT_NE(window, nullptr);
  window->resize(1000, 700);
  window->canvas()->waitForFrame();
  commitAsAnotherClerk();
  ASSERT_TRUE(commands.run(QStringLiteral("Map_Query")));
  window->showNormal();
  window->resize(1000, 700);
  QCoreApplication::sendPostedEvents();
  window->canvas()->waitForFrame();
  EXPECT_TRUE(showsTheirWork());
}

INSTANTIATE_TEST_SUITE_P(Engines, MapFollowTest, officeEngines(), engineParamName);

// The server stopped while a clerk picks (the register, or register and map library, on it): the
// pick says that the connection was lost, in the program's words, instead of naming nothing as
// "未设置"; once the server is back a pick names the right again.
class MapFollowServerRestartTest : public MapWindowFixture {};

TEST_P(MapFollowServerRestartTest, APickWhileTheServerIsDownSaysSo) {
  if (const QString why = serverRestartSkipReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
  ASSERT_NE(openWindow(), nullptr);
  const QPoint atRight2 = windowPointOf({117.11, 39.01});
  {
    ServerOutage outage;
    ASSERT_TRUE(outage.stopped());
    QTest::mouseClick(window->canvas(), Qt::LeftButton, {}, atRight2);
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("与数据库服务器的连接已中断")))
        << messages.texts().first().toStdString();
    EXPECT_NE(window->curEntityName(), QStringLiteral("未设置"));
    ASSERT_TRUE(outage.start());
  }
  messages.shown.clear();
  QTest::mouseClick(window->canvas(), Qt::LeftButton, {}, atRight2);
  EXPECT_EQ(window->curEntityName(), QStringLiteral("二号矿"));
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, MapFollowServerRestartTest,
                         ::testing::Values(TestEngine::PostgreSQL, TestEngine::Office), engineParamName);

}  // namespace
