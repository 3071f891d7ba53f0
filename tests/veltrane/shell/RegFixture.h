#pragma once
// A registration screen's surroundings for tests: a program folder with a registration database made
// from the staged template, a main window with an MDI area, the scripted message service and a shell
// that records what the screens ask of it.

#include "common/gui/ui/ImageList.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include "common/core/coords/ProjectCood.h"
#include "common/core/db/Connection.h"
#include "forms/frame/RegShell.h"
#include "veltrane/shell/MAINMENU.h"

#include <gtest/gtest.h>
#include <QMainWindow>
#include <QMdiArea>
#include <memory>
#include <utility>

namespace forms {
class AppList;
class RegScreen;
}  // namespace forms

class TestRegShell : public forms::RegShell {
 public:
  explicit TestRegShell(db::Connection& connection);

  db::Connection& mainConn() override { return mConnection; }
  forms::RegState& regState() override { return state; }
  const std::array<bool, 7>& openRegForms() const override { return openForms; }
  void setRegFormOpen(int formFlag, bool open) override { openForms[size_t(formFlag)] = open; }
  bool regBrowse() const override { return browse; }
  void setRegBrowse(bool value) override { browse = value; }
  QString queryTable() const override { return table; }
  void setQueryTable(const QString& value) override { table = value; }
  qint32 curEntityOID() const override { return entityOid; }
  void setCurEntityOID(qint32 oid) override { entityOid = oid; }
  const coords::CurrentProject& currentProject() const override { return project; }
  void setCurrentProject(const coords::CurrentProject& value) override { project = value; }
  bool dbUpgraded() const override { return upgraded; }
  QString dbVersion() const override { return version; }
  QString unitCode() const override { return unit; }
  QString useFeeRate() const override { return feeRate; }
  const std::vector<glossary::MineralCode>& mineralCache() const override { return minerals; }
  QMdiArea* mdiArea() const override { return area; }
  QIcon toolbarImage(const QString& key) const override { return ui::ImageList2(key); }
  void setMainStatusBarVisible(bool visible) override { mainStatusBarVisible = visible; }
  bool registerMenuEnabled() const override { return menuEnabled; }
  void setRegisterMenuEnabled(bool enabled) override { menuEnabled = enabled; }
  void showHelp(QWidget*, int context) override { helpContexts << context; }
  forms::MapContext* mapContext() override { return nullptr; }
  forms::RegServices& services() override { return registry; }

  forms::RegState state;
  std::array<bool, 7> openForms{};
  bool browse = false;
  QString table;
  qint32 entityOid = 0;
  coords::CurrentProject project;
  bool upgraded = true;
  QString version = QStringLiteral("CK3.5");
  QString unit = QStringLiteral("420000 湖北省国土资源厅");
  QString feeRate = QStringLiteral("1000");
  std::vector<glossary::MineralCode> minerals;
  QMdiArea* area = nullptr;
  bool mainStatusBarVisible = false;
  bool menuEnabled = true;
  QList<int> helpContexts;
  forms::RegServices registry;

 private:
  db::Connection& mConnection;
};

class RegFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Adds a row of 采矿申请登记 with the given columns (申请序号 first) and returns its serial.
  void addApplication(qint32 serial, const QString& mine, int projectType = 10, const QVariantMap& more = {});
  /// The number of rows of a table.
  int rowCount(const QString& table);
  /// Opens a case screen (built with args after the shell) in the MDI area, loaded and shown.
  template <class Screen, class... Args>
  Screen* openCase(Args&&... args) {
    auto* screen = new Screen(*shell, std::forward<Args>(args)...);
    showCase(screen);
    return screen;
  }
  void showCase(forms::RegScreen* screen);
  /// Adds a row of a case table: 申请序号, 项目类型, 矿山名称, then the given columns.
  void addCase(const QString& table, qint32 serial, int projectType, const QString& mine, const QVariantMap& more = {});
  /// Chooses the entry of the screen's list that shows the text.
  static void chooseEntry(forms::RegScreen* screen, const QString& text);
  /// The texts of a list's entries, in order.
  static QStringList entries(const forms::AppList* list);
  /// The row of a case table; empty when there is none.
  db::Record caseRow(const QString& table, qint32 serial);
  /// The lines of the operation log.
  static QStringList logLines();
  /// The keys of the screen's tabs, in order; with captions the tabs' texts go there.
  static QStringList tabKeys(const forms::RegScreen* screen, QStringList* captions = nullptr);
  /// Processes pending events (deferred focus changes, layouts).
  static void settle();

  TempProgramFolder folder;
  ScriptedMessages::Guard scripted;
  ScriptedMessages& messages = scripted.messages;
  db::Connection conn;
  std::unique_ptr<TestRegShell> shell;
  std::unique_ptr<QMainWindow> mainWindow;
};
