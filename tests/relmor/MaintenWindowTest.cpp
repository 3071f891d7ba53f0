// The window: its size, the mode choice, browsing, and a run started from its button.
#include "RelmorFixture.h"
#include "common/gui/ui/Twips.h"
#include "relmor/MAINTEN.h"
#include "support/Reads.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace relmor;

namespace {

TEST(MaintenWindow, StartsWithItsDesignSizeTextsAndOptions) {
  MAINTEN w;
  EXPECT_EQ(w.windowTitle(), "矿业权RELMOR");
  // The design size is the client area; the window's own caption and border come on top of it.
  const auto* frame = w.findChild<QFrame*>(QStringLiteral("OwnCaption"));
  ASSERT_NE(frame, nullptr);
  const int border = frame->frameWidth();
  // The caption takes its height from the font, so the expected size is worked out from the live
  // frame; a fixed number would fail with another font.
  const int caption = frame->fontMetrics().height() + 6;
  EXPECT_EQ(w.size(), QSize(ui::twipsToPixels(6120) + 2 * border, ui::twipsToPixels(4035) + 2 * border + caption));
  EXPECT_EQ(w.Label2->text(), "请选择源、目标数据库，可选择相同文件名(覆盖源数据库)...");
  EXPECT_TRUE(w.OptionSel[0]->isChecked());
  EXPECT_TRUE(w.CheckXZQ->isChecked());
  // The window is not shown in this test, so isVisible would be false for each child; isHidden
  // tells whether the bar itself was hidden.
  EXPECT_TRUE(w.PBAR->isHidden());
  EXPECT_EQ(w.Text2[1]->echoMode(), QLineEdit::Password);
}

TEST(MaintenWindow, ImportOptionHidesTheRegionCheckAndKeepsItsValue) {
  MAINTEN w;
  // The box starts checked, so the value is set to false here: a switch that put the default back
  // would show in the last check.
  w.CheckXZQ->setChecked(false);
  w.OptionSel[1]->click();
  EXPECT_TRUE(w.CheckXZQ->isHidden());
  w.OptionSel[0]->click();
  EXPECT_FALSE(w.CheckXZQ->isHidden());
  EXPECT_FALSE(w.CheckXZQ->isChecked());
}

TEST(MaintenWindow, BrowseFillsTheBoxAndCancelLeavesIt) {
  MAINTEN w;
  QString answer = "/data/old.mdb";
  // Replaces the file dialog. The lambda holds answer by reference, so clearing the string below
  // makes the next click return an empty name, which is how a cancelled dialog reads.
  w.chooseFile = [&] { return answer; };
  w.Command1[1]->click();
  EXPECT_EQ(w.Text1[1]->text(), "/data/old.mdb");
  answer.clear();
  w.Command1[1]->click();
  EXPECT_EQ(w.Text1[1]->text(), "/data/old.mdb");
}

TEST(MaintenWindow, RunFromTheButtonCompletesNamesAndReportsSuccess) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.copyStaged("采矿权.SYS"));
  ASSERT_TRUE(makeDatabaseFile(folder.filePath("old.MDB"), {"create table 采矿申请登记 (申请序号 integer)",
                                                            "insert into 采矿申请登记 values (7)"}));
  ScriptedMessages::Guard messages;
  MAINTEN w;
  w.Text1[0]->setText(folder.filePath("old.MDB"));
  // The target is given without an extension; the run writes the completed name back into the box
  // and makes the file under it.
  w.Text1[1]->setText(folder.filePath("new"));
  w.Command2[0]->click();
  EXPECT_EQ(w.Text1[1]->text(), folder.filePath("new.MDB"));
  EXPECT_EQ(w.Label2->text(), "转换成功!");
  EXPECT_EQ(w.detection().DBKind, 2);
  // The target is opened through a connection of its own, so the 7 is read from the finished file.
  db::Connection target;
  ASSERT_TRUE(target.openFile(folder.filePath("new.MDB")));
  EXPECT_EQ(readValue(target.scalar("select 申请序号 from 采矿申请登记")).toInt(), 7);
}

}  // namespace
