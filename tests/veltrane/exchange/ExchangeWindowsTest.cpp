// The windows of the exchange: the export dialog's selections and boxes, the import's refusal without
// its clip, the split window's checks before it runs, and the directory picker's path.
#include "tests/veltrane/exchange/ExchangeFixture.h"

#include "veltrane/exchange/DB_Export.h"
#include "veltrane/exchange/DB_Import.h"
#include "veltrane/exchange/FormDBDivide.h"
#include "veltrane/exchange/SELPATH.h"
#include "veltrane/session/AppState.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

using namespace exchange;

namespace {

class ExchangeWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.copyStaged(QStringLiteral("采矿权.SYS")));
    state.gMainConn = std::make_unique<db::Connection>();
    ASSERT_TRUE(state.gMainConn->openFile(program.filePath(QStringLiteral("采矿权.SYS"))));
    state.gUnitCode = QStringLiteral("110000 北京市国土资源局");
  }

  TempProgramFolder program;
  session::AppState state;
  ScriptedMessages::Guard scripted;
  FakeFloppyDrive drive;
};

TEST_F(ExchangeWindowsTest, ExportOptionsEnableTheirBoxes) {
  DB_Export dialog(state, drive, [](QWidget*) { return QString(); });
  EXPECT_EQ(dialog.input().choice, ExportChoice::Registered);
  dialog.setTexts({}, "2005/1/1", "2005/12/31", {}, {});
  dialog.choose(ExportChoice::Authority);
  ExportInput in = dialog.input();
  EXPECT_EQ(in.authority, "110000");    // the authority's code
  EXPECT_TRUE(in.firstDate.isEmpty());  // the dates are emptied
  dialog.choose(ExportChoice::District);
  const auto boxes = dialog.findChildren<QLineEdit*>();
  int enabled = 0;
  for (QLineEdit* box : boxes) enabled += box->isEnabled();
  EXPECT_EQ(enabled, 3);             // Text2 stays as it was, Text3 and Text4
  EXPECT_FALSE(dialog.exportNow());  // cancelled target: nothing written

  state.gDBCheckResult = 1;  // another structure: the registered rights only
  DB_Export other(state, drive, [](QWidget*) { return QString(); });
  for (QRadioButton* option : other.findChildren<QRadioButton*>()) EXPECT_FALSE(option->isEnabled());
}

TEST_F(ExchangeWindowsTest, ImportNeedsItsClip) {
  DB_Import window(state, drive);
  EXPECT_FALSE(window.run([](QWidget*) { return QStringLiteral("/tmp/x.mdb"); }));
  EXPECT_EQ(scripted.messages.texts(), QStringList{"缺少系统文件 FILECOPY.AVI！"});
  EXPECT_FALSE(window.run([](QWidget*) { return QString(); }));  // cancelled: no message
  EXPECT_EQ(scripted.messages.texts().size(), 1);
}

TEST_F(ExchangeWindowsTest, TheSplitChecksItsDirectoryTicksAndConfiguration) {
  FormDBDivide window(state);
  EXPECT_GT(window.provinces()->count(), 30);
  EXPECT_FALSE(window.runSplit());
  window.setTargetDirectory(program.path());
  EXPECT_FALSE(window.runSplit());
  window.tickAll(true);
  EXPECT_FALSE(window.runSplit());  // no configuration file in the program folder
  EXPECT_EQ(scripted.messages.texts(),
            QStringList({"请先选择数据库拆分存储的目标目录...", "请至少选择一个省份...", "重要参数文件不存在..."}));
}

TEST_F(ExchangeWindowsTest, ThePickerShowsARootWithItsSeparator) {
  SELPATH picker;
  EXPECT_EQ(picker.path(), QDir::toNativeSeparators(QDir::currentPath()));
  picker.openDirectory(QDir::rootPath());
  EXPECT_EQ(picker.path(), QDir::toNativeSeparators(QDir::rootPath()));
  picker.openDirectory(program.path());
  EXPECT_EQ(picker.path(), QDir::toNativeSeparators(program.path()));
}

}  // namespace
