// First use: the authority tree, the choice and its confirmation, and the 参数表 row it writes; it and
// the login show their caption without any window buttons.
#include "tests/veltrane/shell/ShellFixture.h"

#include "forms/shell/FirstUse.h"
#include "forms/shell/LoginDialog.h"
#include "support/Reads.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the first-use dialog and the login against the fixture's register database, which SetUp
// opens as the main connection. A test picks a tree entry, queues the answer that the message box
// will give, calls confirm() and then reads back the dialog's result, the unit code in the shared
// state and the 参数表 row. An existing row has to be in the table before the dialog is constructed,
// because it is already the dialog's choice right after construction.
class FirstUseDialog : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    state->gMainConn = std::make_unique<db::Connection>();
    // A fatal failure in SetUp keeps the test body from running, so no test works on a connection
    // that did not open.
    ASSERT_TRUE(state->gMainConn->openFile(registerPath()).ok);
  }
  // Without the recursive match flag findItems() looks at top-level entries only, so a county of
  // the same name is not found here.
  static QTreeWidgetItem* top(forms::FirstUse& dialog, const QString& text) {
    const auto found = dialog.tree()->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  }
  // Looks at direct children only and gives nullptr when none matches. A prefecture has to be
  // expanded first, since until then it holds a placeholder instead of its counties.
  static QTreeWidgetItem* child(QTreeWidgetItem* parent, const QString& text) {
    for (int i = 0; i < parent->childCount(); ++i)
      if (parent->child(i)->text(0) == text) return parent->child(i);
    return nullptr;
  }
  // The answer has to be queued first, because confirm() asks its question and acts on the answer
  // before it returns. Assigning the list also drops answers left over from an earlier step.
  void confirm(forms::FirstUse& dialog) {
    messages.answers = {ui::MsgAnswer::Ok};
    dialog.confirm();
  }
};

// Neither dialog has a control box or a close box: the window manager is asked for no frame, where it
// would put buttons, and the dialog draws its caption itself above its controls.
TEST_F(FirstUseDialog, TheLoginAndFirstUseShowTheirCaptionWithoutWindowButtons) {
  forms::LoginDialog login(*state, {});
  forms::FirstUse firstUse(*state);
  for (QDialog* dialog : {static_cast<QDialog*>(&login), static_cast<QDialog*>(&firstUse)}) {
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    // The hints are tested one at a time: testFlag() on a combination is true only when all its
    // bits are set, so a single button left on would go unnoticed.
    for (const Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                        Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
      EXPECT_FALSE(flags.testFlag(button)) << button;

    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const QFrame* frame = dialog->findChild<QFrame*>(QStringLiteral("OwnCaption"));
    ASSERT_TRUE(frame != nullptr);
    EXPECT_EQ(frame->geometry(), dialog->rect());
    const QImage shot = dialog->grab().toImage();
    // The colours come from the dialog's own palette, so the pixel tests hold under whatever theme
    // the platform supplies.
    const QColor strip = dialog->palette().color(QPalette::Highlight);
    const QColor text = dialog->palette().color(QPalette::HighlightedText);
    // The strip runs down from the border; the title is written on it.
    const int border = frame->frameWidth();
    // Walks down one pixel inside the left border while the strip's colour lasts, so bottom ends
    // on the first row below the strip. With a border of 1 and a strip of 20 rows it stops at 21,
    // and the height is 21 - 1 = 20.
    int bottom = border;
    while (bottom < shot.height() && shot.pixelColor(border + 1, bottom) == strip) ++bottom;
    EXPECT_GT(bottom - border, dialog->fontMetrics().height());
    // Counts pixels of exactly the text colour in the left half of the strip. Smoothed glyph edges
    // have mixed colours and do not count, hence the low threshold.
    int written = 0;
    for (int y = border; y < bottom; ++y)
      for (int x = border; x < shot.width() / 2; ++x) written += shot.pixelColor(x, y) == text;
    EXPECT_GT(written, 10);
    // The controls stand below the strip.
    for (const QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // The frame itself starts at the top and is left out, as are hidden children. Only direct
      // children are compared, because y() is relative to the parent.
      if (child != frame && child->isVisible()) {
        EXPECT_GE(child->y(), bottom) << child->metaObject()->className();
      }
    }
    dialog->hide();
  }
}

TEST_F(FirstUseDialog, TreeOfTheMinistryProvincesPrefecturesAndCounties) {
  forms::FirstUse dialog(*state);
  EXPECT_EQ(dialog.windowTitle(), "发证机关登录");
  EXPECT_TRUE(dialog.tree()->isHidden());
  ASSERT_GT(dialog.tree()->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.tree()->topLevelItem(0)->text(0), "Ostrovar");
  QTreeWidgetItem* beijing = top(dialog, "北京市");
  ASSERT_NE(beijing, nullptr);
  QTreeWidgetItem* district = child(beijing, "市辖区");
  ASSERT_NE(district, nullptr);
  // An unread prefecture carries one child with the text NULL, which makes it expandable; the
  // counties replace it on the first expansion.
  ASSERT_EQ(district->childCount(), 1);
  EXPECT_EQ(district->child(0)->text(0), "NULL");

  district->setExpanded(true);
  EXPECT_EQ(child(district, "NULL"), nullptr);
  QTreeWidgetItem* county = child(district, "海淀区");
  ASSERT_NE(county, nullptr);
  // Taken after the first expansion, so a second read that appended the counties again would show
  // as a larger count.
  const int counties = district->childCount();
  district->setExpanded(false);
  district->setExpanded(true);  // read once per prefecture
  EXPECT_EQ(district->childCount(), counties);

  // The name is joined from the path down to the entry, 北京市 + 市辖区 + 海淀区, while the code is the
  // county's own.
  dialog.chooseEntry(county);
  EXPECT_EQ(dialog.codeDisplay()->text(), "110108");
  EXPECT_EQ(dialog.nameBox()->currentText(), "北京市市辖区海淀区");
  dialog.chooseEntry(dialog.tree()->topLevelItem(0));
  EXPECT_EQ(dialog.codeDisplay()->text(), "100000");
  EXPECT_EQ(dialog.nameBox()->currentText(), "Ostrovar");
  dialog.nameBox()->showPopup();
  EXPECT_FALSE(dialog.tree()->isHidden());
}

TEST_F(FirstUseDialog, TheTreeClosesOnAClickElsewhereInTheDialog) {
  forms::FirstUse dialog(*state);
  dialog.show();
  // windowHandle() is null until the native window exists, so the dialog must be on screen before
  // the click is sent to it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.nameBox()->showPopup();
  ASSERT_TRUE(dialog.tree()->isVisible());
  // A click on the dialog's heading, away from the tree, as the window system delivers it.
  QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_FALSE(dialog.tree()->isVisible());
  EXPECT_TRUE(dialog.isVisible());
}

// The drop-down opens under its box; a click on an entry's name chooses it and closes the tree, so
// that 确认 is in reach at once.
TEST_F(FirstUseDialog, TheTreeDropsDownUnderItsBoxAndClosesOnAChoice) {
  forms::FirstUse dialog(*state);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.nameBox()->showPopup();
  ASSERT_TRUE(dialog.tree()->isVisible());
  // The tree's geometry is compared in screen coordinates, so the box's lower left corner is
  // mapped to them too.
  const QPoint boxBottom = dialog.nameBox()->mapToGlobal(QPoint(0, dialog.nameBox()->height()));
  EXPECT_EQ(dialog.tree()->geometry().left(), boxBottom.x());
  EXPECT_GE(dialog.tree()->geometry().top(), boxBottom.y());
  EXPECT_LE(dialog.tree()->geometry().top(), boxBottom.y() + 10);
  QTreeWidgetItem* ministry = dialog.tree()->topLevelItem(0);
  // visualItemRect() answers in viewport coordinates, so the click goes to the viewport and not to
  // the tree widget.
  QTest::mouseClick(dialog.tree()->viewport(), Qt::LeftButton, {}, dialog.tree()->visualItemRect(ministry).center());
  EXPECT_FALSE(dialog.tree()->isVisible());
  EXPECT_EQ(dialog.codeDisplay()->text(), "100000");
}

TEST_F(FirstUseDialog, ChoosingTheMinistryWritesTheFirstRunRow) {
  forms::FirstUse dialog(*state);
  dialog.chooseEntry(dialog.tree()->topLevelItem(0));
  confirm(dialog);
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(messages.shown.first().text, "您选择的\n\r   审批机关: Ostrovar   \n\r   代    码: 100000");
  EXPECT_EQ(messages.shown.first().buttons, ui::MsgButtons::OkCancel);
  EXPECT_EQ(state->gUnitCode, "100000 Ostrovar");
  const db::Recordset rows = readRows(registerDb().query("select * from 参数表"));
  ASSERT_EQ(rows.rowCount(), 1);
  const db::Record& row = rows.at(0);
  EXPECT_EQ(row.text("发证机关"), "100000 Ostrovar");
  // No row existed before, so these values are the defaults written along with the chosen
  // authority.
  EXPECT_TRUE(row.value("许可证到期提示").toBool());
  EXPECT_TRUE(row.value("受理超期提示").toBool());
  EXPECT_FALSE(row.value("交款提示").toBool());
  EXPECT_EQ(row.text("使用费"), "1000");
  EXPECT_EQ(row.text("提前提示"), "90");
  EXPECT_EQ(row.text("受理期限"), "40");
}

TEST_F(FirstUseDialog, AnExistingRowIsTheStartingChoiceAndKeepsItsValues) {
  // The values differ from the first-run defaults, 2500 against 1000 and 60 against 90, so a row
  // overwritten with defaults would be noticed.
  addParameterRow("110000 北京市", "2500");
  forms::FirstUse dialog(*state);
  EXPECT_EQ(dialog.codeDisplay()->text(), "110000");
  EXPECT_EQ(dialog.nameBox()->currentText(), "北京市");

  QTreeWidgetItem* beijing = top(dialog, "北京市");
  dialog.chooseEntry(child(beijing, "市辖区"));
  dialog.nameBox()->setEditText("北京市国土资源局");  // an edited name keeps the chosen code
  confirm(dialog);
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  const db::Record row = readRows(registerDb().query("select * from 参数表")).at(0);
  EXPECT_EQ(row.text("发证机关"), "110100 北京市国土资源局");
  EXPECT_EQ(row.text("使用费"), "2500");
  EXPECT_EQ(row.text("提前提示"), "60");
  EXPECT_FALSE(row.value("许可证到期提示").toBool());
  EXPECT_EQ(row.text("文号1"), "京国土");
}

TEST_F(FirstUseDialog, RefusalsCancelAndTheEnd) {
  forms::FirstUse dialog(*state);
  // Typing alone chooses no entry, so there is no code to go with the name and confirm() refuses.
  dialog.nameBox()->setEditText("随便输入的名称");
  dialog.confirm();
  EXPECT_EQ(messages.texts(), QStringList{"无对应的审批机关代码!"});
  EXPECT_EQ(messages.shown.first().title, "警告");

  dialog.chooseEntry(dialog.tree()->topLevelItem(1));
  messages.answers = {ui::MsgAnswer::Cancel};
  dialog.confirm();
  // A dialog's result is Rejected from the start, so this says that it was not accepted; the count
  // below says that nothing was written.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(readValue(registerDb().scalar("select count(*) from 参数表")).toInt(), 0);

  dialog.cancel();
  // Exactly one end: the refusal and the declined question before it did not end the program.
  EXPECT_EQ(programEnds, 1);
}

}  // namespace
