// The conversion window: its captions and lists, the refill of the target list, and a conversion
// both ways through its files.
#include "veltrane/coords/frmCord.h"

#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include "common/core/text/TextFile.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Works the conversion window through its combo boxes, buttons and text panes. The chosen source
// kind is left out of the target list, so that list has to be refilled whenever the source
// changes. Points go from a file into the source text, through the conversion into the result
// text, and from there to another file. The conversion test catches messages in a script instead
// of showing them.
QStringList items(const QComboBox* box) {
  QStringList list;
  for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
  return list;
}

TEST(frmCord, CaptionsAndLists) {
  casecoords::frmCord window;
  EXPECT_EQ(window.windowTitle(), "坐标转换");
  EXPECT_EQ(window.findChild<QLabel*>("Label1_0")->text(), "原始坐标：");
  EXPECT_EQ(window.findChild<QLabel*>("Label1_1")->text(), "结果坐标：");
  const QStringList captions{"读文件", "转 换", "帮 助", "保 存", "退 出"};
  // The order matters to the other steps, which press button 1 to convert and button 2 for help.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(window.button(i)->text(), captions[i]);
  EXPECT_EQ(items(window.sourceKinds()), (QStringList{"经纬度坐标", "6度带坐标", "3度带坐标", "1.5度带坐标"}));
  EXPECT_EQ(window.sourceKinds()->currentIndex(), 0);
  EXPECT_EQ(items(window.targetKinds()), (QStringList{"6度带坐标", "3度带坐标", "1.5度带坐标"}));
  EXPECT_EQ(window.targetKinds()->currentIndex(), 0);

  window.sourceKinds()->setCurrentIndex(2);
  // QComboBox sends activated only when the user picks an entry, not on setCurrentIndex, so the
  // test sends it itself.
  emit window.sourceKinds()->activated(2);
  EXPECT_EQ(items(window.targetKinds()), (QStringList{"经纬度坐标", "6度带坐标", "1.5度带坐标"}));
  EXPECT_EQ(window.targetKinds()->currentText(), "经纬度坐标");

  QSignalSpy help(&window, &casecoords::frmCord::helpRequested);
  window.button(2)->click();
  ASSERT_EQ(help.count(), 1);
  EXPECT_EQ(help.at(0).at(0).toInt(), 4310);
}

TEST(frmCord, OneWindowPerParent) {
  // The window becomes a child of main and is destroyed with it, so the test does not delete it.
  QWidget main;
  casecoords::frmCord* first = casecoords::frmCord::showWindow(&main);
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(first->isModal());
  EXPECT_EQ(casecoords::frmCord::showWindow(&main), first);
  EXPECT_EQ(main.findChildren<casecoords::frmCord*>().size(), 1);
}

TEST(frmCord, ConvertsFilesBothWays) {
  ScriptedMessages::Guard scripted;
  TempProgramFolder folder;
  ASSERT_TRUE(TextFile::writeLines(folder.filePath("geo.txt"), {"1,117.3000,39.5400", "2,117.3100,39.5300"}).ok());

  casecoords::frmCord window;
  ASSERT_TRUE(window.loadFile(folder.filePath("geo.txt")));
  EXPECT_EQ(window.sourceText()->toPlainText(), "1,117.3000,39.5400\n2,117.3100,39.5300\n");
  window.targetKinds()->setCurrentIndex(1);  // 3度带坐标
  window.button(1)->click();
  const QStringList plane = window.resultText()->toPlainText().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(plane.size(), 2);
  EXPECT_TRUE(plane[0].startsWith("1,")) << qPrintable(plane[0]);
  // The second coordinate begins with the zone number: longitude 117.5 divided by 3 rounds to zone
  // 39.
  EXPECT_EQ(plane[0].section(',', 2).left(2), "39");
  ASSERT_TRUE(window.saveFile(folder.filePath("plane.txt")));

  casecoords::frmCord back;
  ASSERT_TRUE(back.loadFile(folder.filePath("plane.txt")));
  back.sourceKinds()->setCurrentIndex(2);
  // The index was set from code, which sends no activated signal, so the refill is called
  // directly. It leaves 经纬度坐标 selected as the target.
  back.Fill_TargetTypes();
  ASSERT_TRUE(back.convertPoints());
  // The values return in packed degrees without trailing zeros, so 117.3000 comes back as 117.3.
  EXPECT_EQ(back.resultText()->toPlainText(), "1,117.3,39.54\n2,117.31,39.53\n");
  EXPECT_TRUE(scripted.messages.shown.isEmpty());

  // A line that does not fit is named, and the result stays as it was.
  back.sourceText()->setPlainText("1,4420000,38500000\n2,4420000,20500000\n");
  // Zone 38 in the first line fits three-degree numbering. Zone 20 in the second belongs to
  // six-degree numbering, where it covers 114 to 120 degrees east, so that line is the one named.
  EXPECT_FALSE(back.convertPoints());
  EXPECT_EQ(scripted.messages.texts(), QStringList{"输入数据与转换格式不符!\n第2行：2,4420000,20500000"});
  EXPECT_EQ(back.resultText()->toPlainText(), "1,117.3,39.54\n2,117.31,39.53\n");

  EXPECT_FALSE(back.loadFile(folder.filePath("missing.txt")));
  EXPECT_EQ(scripted.messages.texts().last(), "文件无法打开！");
}

}  // namespace
