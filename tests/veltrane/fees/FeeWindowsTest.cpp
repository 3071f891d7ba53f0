// The price dialog and the two checks as windows: opening from a case screen with its table, a
// licence without price rows, the save of a changed mode with the mixed question, delete by the
// shown mode, and the checks' first scan, stop and row choice.
#include "tests/support/veltrane/NewRegFixture.h"

#include "support/PdfText.h"
#include "tests/support/TestConstants.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/fees/FeeCommands.h"
#include "veltrane/fees/JK_check.h"
#include "veltrane/fees/JK_manager.h"
#include "veltrane/fees/tax_check.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace fees;

namespace {

// Drives the fee windows without a user: a test builds a window on a small SQLite register, fills
// its boxes, calls its click handlers and reads back controls, stored rows and messages. Questions
// are answered from the scripted list, which a test must set before the click that asks. The
// context carries pointers to the connection and to the current licence, both owned by the
// fixture.
class FeeWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.insert(QStringLiteral("采矿申请登记"), {{"申请序号", 1},
                                                 {"项目类型", 1010},
                                                 {"许可证号", testworld::kRightLicence},
                                                 {"项目档案号", testworld::kRightLicence},
                                                 {"申请人", "甲矿业公司"},
                                                 {"矿区面积", 2.0},
                                                 {"有效期起", QDate(2000, 1, 1)},
                                                 {"有效期止", QDate(2030, 1, 1)}});
    // This licence stands only in the transfer table, under 原许可证号, so a lookup succeeds or fails
    // by the table it is sent to.
    data.insert(QStringLiteral("采矿转让登记"),
                {{"申请序号", 5}, {"原许可证号", "1100000510077"}, {"受让人", "乙公司"}});
    context.connection = &data.conn();
    context.useFeeRate = QStringLiteral("1000");
    context.dbUpgraded = true;
    context.curXkzh = &curXkzh;
  }
  NewRegDatabase data{TestEngine::SQLite};
  ScriptedMessages::Guard scripted;
  FeeContext context;
  QString curXkzh;
};

TEST_F(FeeWindowsTest, APriceWindowFromACaseScreenLooksInItsTable) {
  // The transfer table has no applicant here, so the holder shown comes from 受让人.
  JK_manager fromTransfer(context, schema::kTransferTable, QStringLiteral("1100000510077"), {});
  EXPECT_EQ(fromTransfer.Text1(1)->text(), QStringLiteral("乙公司"));
  EXPECT_TRUE(fromTransfer.Option1(0)->isChecked());
  // The same number sought in the change table finds no row, and the message names both the number
  // and the table.
  JK_manager unknown(context, schema::kChangeTable, QStringLiteral("1100000510077"), {});
  EXPECT_EQ(scripted.messages.texts().last(), QStringLiteral("许可证号[1100000510077]在[采矿变更登记]库中不存在!"));
}

TEST_F(FeeWindowsTest, ThePriceWindowNeedsAnUpgradedDatabase) {
  context.dbUpgraded = false;
  // The upgrade flag is tested before a window appears, so the message is the only outcome.
  showPriceWindow(context, QString(), QString(), nullptr);
  EXPECT_EQ(scripted.messages.texts(), QStringList{QStringLiteral("数据库未升级，不能进行此操作!")});
}

TEST_F(FeeWindowsTest, SavesAModeAndAsksTheMixedQuestion) {
  JK_manager window(context, QString(), QString(), {});
  window.Text1(0)->setText(testworld::kRightLicence);
  // The licence is known to the register but has no price rows, so the holder appears while the
  // loaded mode stays -1.
  window.Command1_Click();
  EXPECT_EQ(window.Text1(1)->text(), QStringLiteral("甲矿业公司"));
  EXPECT_EQ(window.loadedMode(), -1);
  // These two boxes, the approved amount and the approval date, are enough to complete a
  // capitalised entry.
  window.Text2(0)->setText(QStringLiteral("100"));
  window.Text2(2)->setText(QStringLiteral("2005/03/01"));
  EXPECT_TRUE(window.Command3(0)->isEnabled());
  scripted.messages.answers = {ui::MsgAnswer::Ok};  // confirm 转增国家资本
  window.Command3_Click(0);
  // A capitalised price is stored with 总期数 0. After the save the window counts that mode as
  // loaded, which is what makes the next save of another mode raise the mixed question.
  EXPECT_EQ(data.count(schema::kPriceTable, QStringLiteral("总期数 = 0")), 1);
  EXPECT_EQ(window.loadedMode(), 0);
  // Now a lump sum: the mixed question, answered 是, keeps both rows.
  window.Option1(1)->click();
  window.Option2(0)->click();
  window.Text3(0)->setText(QStringLiteral("20"));
  window.Text3(4)->setText(QStringLiteral("2005/04/01"));
  scripted.messages.answers = {ui::MsgAnswer::Yes};
  window.Command3_Click(0);
  EXPECT_TRUE(scripted.messages.texts().contains(
      QStringLiteral("确认采矿权价款处置方式为[部分转增国家资本、部分一次性缴清]吗？")));
  // Both rows carry the joint total, 100 capitalised plus 20 paid at once, so 120 is found twice.
  EXPECT_EQ(data.count(schema::kPriceTable, QStringLiteral("总价款 = 120")), 2);
  EXPECT_TRUE(window.mixed());
  // Delete the shown part: the capitalised one remains and shows.
  scripted.messages.answers = {ui::MsgAnswer::Ok};
  // Delete works on the mode the option buttons show, so the lump sum is selected first and the
  // capitalised row is left alone.
  window.Option1(1)->click();
  window.Command3_Click(1);
  EXPECT_EQ(scripted.messages.texts().last(), QStringLiteral("确实要删除[1100000510001]采矿权[一次性缴清]价款吗？"));
  EXPECT_EQ(data.count(schema::kPriceTable), 1);
  // With the lump sum gone, the window turns to the part that is still stored.
  EXPECT_TRUE(window.Option1(0)->isChecked());
}

TEST_F(FeeWindowsTest, TheArrearsCheckRunsWhenFirstShownAndPicksARow) {
  // Constructing the window does not fill the list; the first activation starts the scan.
  tax_check check(context, [](QWidget*, const ArrearsRow&) {});
  QEvent activate(QEvent::WindowActivate);
  // sendEvent delivers at once, and the scan has ended by the time it returns, so the list can be
  // read without waiting.
  QCoreApplication::sendEvent(&check, &activate);
  ASSERT_EQ(check.ListView1()->topLevelItemCount(), 1);
  // An area of 2.0 at the rate of 1000 gives 2000 yuan, shown as 2.0 in thousands.
  EXPECT_EQ(check.ListView1()->topLevelItem(0)->text(2), QStringLiteral("2.0"));
  EXPECT_TRUE(check.Text2()->toPlainText().startsWith(QStringLiteral("应缴纳使用费的矿山总数: 1")));
  EXPECT_FALSE(check.running());
  EXPECT_TRUE(check.Command2(2)->isEnabled());
  check.ListView1()->setCurrentItem(check.ListView1()->topLevelItem(0));
  check.ListView1_Click();
  EXPECT_EQ(check.linePicked(), 1);
  // A year that is no number raises the question, and the answer No ends the click with the old
  // list still in place.
  check.Text1()->setText(QStringLiteral("20a5"));
  scripted.messages.answers = {ui::MsgAnswer::No};
  check.Command1_Click();
  EXPECT_EQ(scripted.messages.texts().last(), QStringLiteral("[交费年度]输入错误,取当前年度?"));
  EXPECT_EQ(check.ListView1()->topLevelItemCount(), 1);  // nothing ran
}

// 打印清单 on a machine without a system printer: the PDF printer proposes the list's own name,
// and the list prints in the print fonts, its text reading back as printed (the monospaced face of
// the installed fonts gave radicals, 使⽤费).
TEST_F(FeeWindowsTest, TheArrearsListPrintsAsBoundUnderItsOwnName) {
  bool paperManual = false;
  documents::PrintDesk desk(paperManual,
                            std::make_unique<printing::FixedPrinterCatalog>(QList<printing::PrinterInfo>{}, ""));
  QTemporaryDir dir;
  QStringList proposed;
  const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
  // The chooser stands in for the file dialog: it notes the proposed name and returns a path in
  // the temporary folder.
  desk.printer().setPdfFileChooser([&](QWidget*, const QString& file) {
    proposed << QFileInfo(file).fileName();
    return pdf;
  });
  // The context holds a function that yields the desk, so the window asks for it when it prints.
  context.desk = [&desk] { return &desk; };
  tax_check check(context, [](QWidget*, const ArrearsRow&) {});
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&check, &activate);
  // The print button must be enabled by the finished scan, since click() does nothing on a
  // disabled button.
  ASSERT_TRUE(check.Command2(1)->isEnabled());
  scripted.messages.answers = {ui::MsgAnswer::Yes};
  check.Command2(1)->click();
  EXPECT_EQ(proposed, QStringList{QStringLiteral("采矿权使用费检查结果表.pdf")});
  // The helper returns a list of faults, so an empty list means each of these texts was read back
  // as expected.
  EXPECT_EQ(pdfReadBackFaults(pdf, {QStringLiteral("采矿权使用费检查结果表"), QStringLiteral("欠缴金额(千元)"),
                                    testworld::kRightLicence, QStringLiteral("甲矿业公司"),
                                    QStringLiteral("应缴纳使用费的矿山总数:")}),
            QStringList());
}

TEST_F(FeeWindowsTest, TheInstalmentCheckWantsAChosenLine) {
  JK_check check(context, [](QWidget*, const InstalmentNotice&) {});
  check.Text1(0)->setText(QString());
  // With the first year empty and 2030 as the last, the check still runs and writes its summary.
  check.Text1(1)->setText(QStringLiteral("2030"));
  check.Command1_Click();
  EXPECT_TRUE(check.Text2()->toPlainText().contains(QStringLiteral("缴款许可证数:")));
  // An empty last year leads to a question, and the answer Yes writes the current year into the
  // box itself.
  check.Text1(1)->setText(QString());
  scripted.messages.answers = {ui::MsgAnswer::Yes};
  check.Command1_Click();
  EXPECT_EQ(scripted.messages.texts().last(), QStringLiteral("[检查年度止]未输入,取当前年度?"));
  EXPECT_EQ(check.Text1(1)->text(), QString::number(QDate::currentDate().year()));
}

}  // namespace
