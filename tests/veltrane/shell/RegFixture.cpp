#include "tests/veltrane/shell/RegFixture.h"

#include <QApplication>
#include <QTest>

TestRegShell::TestRegShell(db::Connection& connection) : mConnection(connection) {}

void RegFixture::SetUp() {
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("采矿权.SYS")));
  ASSERT_TRUE(conn.openFile(folder.filePath(QStringLiteral("采矿权.SYS"))).ok);
  ASSERT_TRUE(conn.execute(QStringLiteral("insert into 参数表 (发证机关,使用费) values (?,?)"),
                           {QStringLiteral("420000 湖北省国土资源厅"), QStringLiteral("1000")})
                  .ok);
  shell = std::make_unique<TestRegShell>(conn);
  mainWindow = std::make_unique<QMainWindow>();
  shell->area = new QMdiArea(mainWindow.get());
  mainWindow->setCentralWidget(shell->area);
  mainWindow->resize(1200, 900);
  for (const db::Record& row :
       conn.query(QStringLiteral("select 矿类,矿产代码,矿产名称 from 矿产代码词表 order by 矿产代码")))
    shell->minerals.push_back({qint32(row.number(QStringLiteral("矿类"))),
                               qint32(row.number(QStringLiteral("矿产代码"))),
                               row.text(QStringLiteral("矿产名称")).leftJustified(20)});
}

void RegFixture::TearDown() {
  if (shell && shell->area) shell->area->closeAllSubWindows();
  mainWindow.reset();
}

void RegFixture::addApplication(qint32 serial, const QString& mine, int projectType, const QVariantMap& more) {
  QStringList columns{QStringLiteral("申请序号"), QStringLiteral("矿山名称"), QStringLiteral("项目类型")};
  QVariantList values{serial, mine, projectType};
  for (auto it = more.cbegin(); it != more.cend(); ++it) {
    columns << it.key();
    values << it.value();
  }
  ASSERT_TRUE(conn.insertRow(QStringLiteral("采矿申请登记"), columns, values).ok);
}

int RegFixture::rowCount(const QString& table) {
  return conn.scalar(QStringLiteral("select count(*) from ") + table).toInt();
}

void RegFixture::settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}
