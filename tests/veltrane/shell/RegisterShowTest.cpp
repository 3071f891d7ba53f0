// Showing a stored case on the new-registration screen: each box holds the case's own value whatever
// the lists' reactions do, a stored text longer than its box shows whole and is saved back unchanged,
// and 计 算 gives no area for rows the grid refuses.

#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "forms/frame/AppList.h"
#include "forms/frame/BoxAccess.h"
#include "support/Reads.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

namespace appbox = registration::appbox;

// Loads cases into the screen, makes a small unrelated edit, saves, and reads the columns back
// from the database to see that untouched values survived. The choose and column helpers both go
// by serial, so a test does not depend on where the list places a case. A separate test without
// the fixture covers the same length rule for the multi-line box alone.
class RegisterShowTest : public RegFixture {
 protected:
  // Chooses the list entry of a serial.
  void choose(registration::Register* screen, qint32 serial) {
    for (int i = 0; i < screen->list()->count(); ++i)
      if (!screen->list()->isNewEntry(i) && screen->list()->serialAt(i) == serial) {
        screen->list()->setCurrentRow(i);
        return;
      }
    // FAIL ends only this helper, which is why it returns void; the calling test runs on with
    // whatever entry was current before.
    FAIL() << "no entry for " << serial;
  }
  QVariant column(const QString& name, qint32 serial) {
    // A column name cannot be bound as a parameter, so it is pasted into the statement, while the
    // serial is bound to the placeholder.
    return readValue(conn.scalar(
        (QStringLiteral("select %1 from ") + schema::kRegisterTable + QStringLiteral(" where 申请序号=?")).arg(name),
        {serial}));
  }
};

}  // namespace

TEST_F(RegisterShowTest, AcquisitionBoxesShowTheCasesOwnValuesAndASaveKeepsThem) {
  struct Case {
    const char* mode;
    const char* exploration;
    double price;
  };
  // The mode of the shown case makes its list reaction reload from the case shown before.
  const Case cases[] = {{"协议出让", "T43000003", 55}, {"探矿权转采矿权", "T43000003", 55}};
  for (const Case& c : cases) {
    // Both rounds use serials 1 and 2, so the rows of the first round have to go before the second
    // inserts its own.
    conn.execute(QStringLiteral("delete from ") + schema::kRegisterTable);
    addApplication(1, QStringLiteral("甲矿"), 10,
                   {{QStringLiteral("采矿权取得方式"), QString::fromUtf8(c.mode)},
                    {QStringLiteral("勘查许可证号"), QStringLiteral("T11111111")},
                    {QStringLiteral("应缴纳采矿权价款"), 7}});
    addApplication(2, QStringLiteral("乙矿"), 10,
                   {{QStringLiteral("采矿权取得方式"), QString::fromUtf8(c.mode)},
                    {QStringLiteral("勘查许可证号"), QString::fromUtf8(c.exploration)},
                    {QStringLiteral("应缴纳采矿权价款"), c.price},
                    {QStringLiteral("总储量"), 350}});
    registration::Register* screen = registration::showRegister(*shell);
    registration::RegisterControls& boxes = screen->controls();
    // Case 1 is shown first so that its T11111111 and 7 are what a wrong reload would leave in the
    // boxes. Case 2 must then show T43000003 and 55.
    choose(screen, 1);
    choose(screen, 2);
    EXPECT_EQ(boxes.p1(appbox::kExplorationLicence), QString::fromUtf8(c.exploration)) << c.mode;
    EXPECT_EQ(boxes.p1(appbox::kPriceDue), QStringLiteral("55")) << c.mode;
    EXPECT_EQ(boxes.p1(appbox::kTotalReserves), QStringLiteral("350")) << c.mode;
    EXPECT_FALSE(screen->isModified());

    // The phone number has nothing to do with the acquisition boxes. It gives the save something
    // to write, so the checks below show that those boxes go back with their stored values. In the
    // second round the price stays 55, although choosing that mode by hand sets it to 0.
    forms::setBoxText(boxes.p1DATA[appbox::kPhone], QStringLiteral("0714-1234567"));
    screen->runCommand(QStringLiteral("SAVE"));
    EXPECT_FALSE(screen->isModified()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("勘查许可证号"), 2).toString(), QString::fromUtf8(c.exploration));
    EXPECT_EQ(column(QStringLiteral("应缴纳采矿权价款"), 2).toDouble(), c.price);
    // An open window would be handed back by showRegister in the next round, so this one has to be
    // gone first.
    screen->parentWidget()->close();
    settle();
  }
}

TEST_F(RegisterShowTest, AStoredTextLongerThanItsBoxShowsWholeAndIsSavedBackUnchanged) {
  // 20 characters, a space and 60 digits make 81, well over the limit of 50, so any cut on loading
  // or saving would show.
  const QString bank = QStringLiteral("中国工商银行股份有限公司湖北省分行营业部 ") + QString(60, u'8');  // over 50
  addApplication(1, QStringLiteral("甲矿"), 10, {{QStringLiteral("开户银行"), bank}});
  registration::Register* screen = registration::showRegister(*shell);
  registration::RegisterControls& boxes = screen->controls();
  choose(screen, 1);
  EXPECT_EQ(boxes.p1(appbox::kBank), bank);

  forms::setBoxText(boxes.p1DATA[appbox::kApplicant], QStringLiteral("甲公司"));
  screen->runCommand(QStringLiteral("SAVE"));
  EXPECT_FALSE(screen->isModified());
  EXPECT_EQ(column(QStringLiteral("开户银行"), 1).toString(), bank);

  // Typing stays within the box's limit.
  QLineEdit* box = boxes.line(appbox::kBank);
  box->clear();
  // Key clicks pass through the box's input handling, where the limit applies: of 60 typed
  // characters 50 remain. A text set by the program takes another path and is not cut.
  QTest::keyClicks(box, QString(60, u'x'));
  EXPECT_EQ(box->text().size(), 50);
}

TEST(MultiLineBoxTest, ATextSetByTheProgramShowsWholeWhileTypingKeepsTheLimit) {
  forms::MultiLineBox box;
  box.setMaxLength(5);
  box.setText(QStringLiteral("abcdefgh"));
  EXPECT_EQ(box.text(), QStringLiteral("abcdefgh"));
  // At the end of eight characters with a limit of five, a further key must add nothing, and it
  // must not cut the text back to five either. Once the box is emptied, the limit works as usual
  // and 1234567 stops at 12345.
  box.moveCursor(QTextCursor::End);
  QTest::keyClicks(&box, QStringLiteral("z"));
  EXPECT_EQ(box.text(), QStringLiteral("abcdefgh"));
  box.setText(QString());
  QTest::keyClicks(&box, QStringLiteral("1234567"));
  EXPECT_EQ(box.text(), QStringLiteral("12345"));
}

TEST_F(RegisterShowTest, CalculateShowsTheGridsMessageInsteadOfAnAreaForRowsItRefuses) {
  // The third point's latitude 39°60′00″ is out of range.
  addApplication(1, QStringLiteral("甲矿"), 10,
                 {{QStringLiteral("区域坐标"), QStringLiteral("1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,"
                                                              "39.6000,4,117.3000,39.5300,850,600,1号矿体,1,")},
                  {QStringLiteral("矿区面积"), 2.6},
                  {QStringLiteral("采矿权使用费"), 3}});
  registration::Register* screen = registration::showRegister(*shell);
  registration::RegisterControls& boxes = screen->controls();
  choose(screen, 1);
  screen->selectTab(QStringLiteral("Area_Range"));
  ASSERT_TRUE(boxes.CALCOM->isEnabled());
  // Messages from loading are dropped, so the first one left comes from the calculation.
  messages.shown.clear();
  boxes.CALCOM->click();
  ASSERT_FALSE(messages.shown.isEmpty());
  EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("超范围"))) << messages.texts().first().toStdString();
  // These are the stored 2.6 and 3 in their display formats. A refused calculation has to leave
  // both boxes alone, neither emptying them nor writing a partial result.
  EXPECT_EQ(boxes.p1(appbox::kArea), QStringLiteral("2.6000"));
  EXPECT_EQ(boxes.p1(appbox::kUseFee), QStringLiteral("3.00"));
}
