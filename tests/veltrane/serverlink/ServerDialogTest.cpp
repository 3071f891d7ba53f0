// The server dialog: the office list from 参数.MDB by the authority's level, saving a server name,
// the dialog's tabs in each mode, and 取 消 of the extraction mode.
#include "veltrane/serverlink/ServerDirectory.h"
#include "veltrane/serverlink/Set_Remote_Server.h"

#include "common/core/db/Connection.h"
#include "support/Reads.h"
#include "tests/support/ScriptedMessages.h"
#include "veltrane/session/RemoteLink.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace serverlink;

namespace {

// Province i gets the code 10+i followed by 0000, so 省2 is 120000, the row that receives the
// server names. With fewer than two provinces that update would match no row.
QString directory(const QTemporaryDir& dir, int provinces) {
  const QString path = dir.filePath("参数.MDB");
  db::Connection file;
  EXPECT_TRUE(file.createFile(path));
  std::vector<std::pair<QString, QString>> rows;
  // The rows are written from the highest code down, so a list that starts with 省1 shows that the
  // loader sorts.
  for (int i = provinces; i >= 1; --i)
    rows.emplace_back(QStringLiteral("%1").arg(10 + i) + "0000", QStringLiteral("省%1").arg(i));
  EXPECT_TRUE(createServerDirectory(file, rows));
  EXPECT_TRUE(
      file.execute("update 词表 set 服务器名='srv12', 采矿权库名='ck12', 探矿权库名=null where 省代码='120000'"));
  return path;
}

}  // namespace

TEST(ServerDialogTest, OfficesByTheAuthoritysLevel) {
  QTemporaryDir dir;
  const QString file = directory(dir, 51);
  // A code ending in 0000 lists the provinces, up to 50 of them. The county code 120102 below
  // yields its own province's row alone, 120000.
  const auto provincial = readValue(loadServerDirectory(file, "110000 省局"));
  ASSERT_EQ(provincial.size(), 50u);  // a 51st row is not offered
  EXPECT_EQ(provincial[0].office, "省1");
  const auto county = readValue(loadServerDirectory(file, "120102 县局"));
  ASSERT_EQ(county.size(), 1u);
  EXPECT_EQ(county[0].server, "srv12");
  EXPECT_EQ(county[0].databases[1], "");  // Null reads as empty
  // No row has the code 990000, yet the result still holds one entry, with an empty office. A
  // directory file that does not exist gives an empty list instead.
  EXPECT_EQ(readValue(loadServerDirectory(file, "990101 无")).at(0).office, "");
  EXPECT_TRUE(readValue(loadServerDirectory(dir.filePath("none.MDB"), "110000")).empty());
}

TEST(ServerDialogTest, SavesTheServerOfTheChosenOfficeAndKind) {
  QTemporaryDir dir;
  session::RemoteLink link;
  ServerDialogContext context;
  context.link = &link;
  context.unitCode = "120102 县局";
  context.directoryFile = directory(dir, 3);
  Set_Remote_Server dialog(context);
  EXPECT_EQ(dialog.ComSV()->currentText(), "省2");
  EXPECT_EQ(dialog.Text1(0)->text(), "srv12");
  EXPECT_EQ(dialog.Text1(1)->text(), "ck12");
  EXPECT_FALSE(dialog.Command1(3)->isEnabled());
  EXPECT_EQ(dialog.tabs()->count(), 2);  // 其它设置 only in the extraction mode
  // Changing the text is what enables the save button; it was disabled after loading and is
  // disabled again once the name is stored.
  dialog.Text1(0)->setText("新服务器");
  EXPECT_TRUE(dialog.Command1(3)->isEnabled());
  dialog.Command1(3)->click();
  EXPECT_FALSE(dialog.Command1(3)->isEnabled());
  // The file is read again, so this checks what was stored and not what the dialog still shows.
  EXPECT_EQ(readValue(loadServerDirectory(context.directoryFile, context.unitCode)).at(0).server, "新服务器");
}

TEST(ServerDialogTest, CancelInTheExtractionModeEndsTheMode) {
  QTemporaryDir dir;
  session::RemoteLink link;
  // A leftover table name, so that the empty list at the end proves that cancelling cleared it.
  link.gRemoteTableList = {"旧表"};
  int ended = 0;
  ServerDialogContext context;
  context.link = &link;
  context.directoryFile = dir.filePath("none.MDB");
  // With the extraction callbacks set the dialog shows its third tab. This one just reports
  // success; the test cancels and does not depend on it.
  context.extract = [](db::Connection&, int, const QString&, const RectParam&) { return true; };
  context.cancelExtraction = [&ended] { ++ended; };
  Set_Remote_Server dialog(context);
  EXPECT_EQ(dialog.tabs()->count(), 3);
  EXPECT_EQ(dialog.Combo1(0)->currentText(), "采矿申请登记");
  EXPECT_FALSE(dialog.Combo1(1)->isEnabled());
  EXPECT_EQ(dialog.ComSV()->count(), 0);
  dialog.Command1(1)->click();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(link.gRemoteTableList.isEmpty());
}
