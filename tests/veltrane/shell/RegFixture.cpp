/*
 * Gives registration screen tests their database, shell and main window, and reads back what the
 * screens did. SetUp goes in dependency order: the copied database file is opened, then the shell
 * borrows that connection, then the window takes ownership of the MDI area the shell points to.
 * Test rows and read-back queries go through the same connection, so a helper sees what a screen
 * wrote through the shell. Fatal assertions inside the helpers end only the helper, and the test
 * body carries on after a failed insert.
 */
#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/text/Gbk.h"
#include "forms/frame/AppList.h"
#include "forms/frame/PageHost.h"
#include "forms/frame/RegScreen.h"
#include "support/Reads.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

TestRegShell::TestRegShell(db::Connection& connection) : mConnection(connection) {}

void RegFixture::SetUp() {
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("采矿权.SYS")));
  ASSERT_TRUE(conn.openFile(folder.filePath(QStringLiteral("采矿权.SYS"))).ok);
  // The two values equal the unit and feeRate defaults of TestRegShell, so the table and the shell
  // give the same answers.
  ASSERT_TRUE(conn.execute(QStringLiteral("insert into ") + schema::kParameterTable +
                               QStringLiteral(" (发证机关,使用费) values (?,?)"),
                           {QStringLiteral("420000 湖北省国土资源厅"), QStringLiteral("1000")})
                  .ok);
  shell = std::make_unique<TestRegShell>(conn);
  mainWindow = std::make_unique<QMainWindow>();
  shell->area = new QMdiArea(mainWindow.get());
  mainWindow->setCentralWidget(shell->area);
  mainWindow->resize(1200, 900);
  // The cache is filled once, so minerals a test inserts later are absent from it. Names are
  // padded to 20 characters and longer ones stay whole, so compare them trimmed.
  for (const db::Record& row : readRows(conn.query(QStringLiteral("select 矿类,矿产代码,矿产名称 from ") +
                                                   schema::kMineralCodeTable + QStringLiteral(" order by 矿产代码"))))
    shell->minerals.push_back({qint32(row.number(QStringLiteral("矿类"))),
                               qint32(row.number(QStringLiteral("矿产代码"))),
                               row.text(QStringLiteral("矿产名称")).leftJustified(20)});
}

void RegFixture::TearDown() {
  // GoogleTest runs TearDown even when an assertion stopped SetUp, so shell may still be null
  // here.
  if (shell && shell->area) shell->area->closeAllSubWindows();
  mainWindow.reset();
}

void RegFixture::addApplication(qint32 serial, const QString& mine, int projectType, const QVariantMap& more) {
  addCase(schema::kRegisterTable, serial, projectType, mine, more);
}

int RegFixture::rowCount(const QString& table) {
  return readValue(conn.scalar(QStringLiteral("select count(*) from ") + table)).toInt();
}

void RegFixture::settle() {
  // Handling one event can post another, hence three rounds; this is a fixed number, not a wait
  // for idle.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void RegFixture::showCase(forms::RegScreen* screen) {
  QMdiSubWindow* sub = shell->area->addSubWindow(screen);
  // Closing the subwindow deletes the screen with it, so a pointer from openCase must not be used
  // afterwards.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  screen->load();
  sub->show();
  settle();
}

void RegFixture::addCase(const QString& table, qint32 serial, int projectType, const QString& mine,
                         const QVariantMap& more) {
  QStringList columns{QStringLiteral("申请序号"), QStringLiteral("项目类型"), QStringLiteral("矿山名称")};
  QVariantList values{serial, projectType, mine};
  for (auto it = more.cbegin(); it != more.cend(); ++it) {
    columns << it.key();
    values << it.value();
  }
  ASSERT_TRUE(conn.insertRow(table, columns, values).ok);
}

void RegFixture::chooseEntry(forms::RegScreen* screen, const QString& text) {
  // The loop runs on after a match: with duplicate texts the last one ends up current, and with no
  // match the selection stays.
  for (int i = 0; i < screen->list()->count(); ++i)
    if (screen->list()->item(i)->text() == text) screen->list()->setCurrentRow(i);
  settle();
}

QStringList RegFixture::entries(const forms::AppList* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

db::Record RegFixture::caseRow(const QString& table, qint32 serial) {
  const db::Recordset rows =
      readRows(conn.query(QStringLiteral("select * from ") + table + QStringLiteral(" where 申请序号=?"), {serial}));
  return rows.isEmpty() ? db::Record() : rows.at(0);
}

QStringList RegFixture::logLines() {
  QFile file(files::OperationLog::defaultPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return gbk::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QStringList RegFixture::tabKeys(const forms::RegScreen* screen, QStringList* captions) {
  const QTabBar* tabs = screen->pages()->tabBar();
  QStringList keys;
  for (int i = 0; i < tabs->count(); ++i) {
    keys << tabs->tabData(i).toString();
    if (captions) *captions << tabs->tabText(i);
  }
  return keys;
}
