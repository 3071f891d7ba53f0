// The licence query and the licence picker: which licences they find and list, what they hand back,
// and that a typed number is never read as SQL.
#include "support/Reads.h"
#include "support/RegisterTest.h"
#include "tests/support/TestConstants.h"

#include "common/core/db/SchemaNames.h"

#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/registration/licence/LicenceLookup.h"
#include "veltrane/registration/licence/XKZ_Query.h"
#include "veltrane/registration/register/LicenceQueryWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace registration::licenceno;

namespace {

// Twelve characters: as typed into the query's box, it must not select every row.
using testworld::kSqlInjection;

// Runs the licence lookups, the picker and the query window over one small set of rows that SetUp
// stores: three registered rights with a mine name, one pending, one without a name, and one in
// the archive. The windows take curXkzh and curOperation from the fixture; the picker hands its
// choice back through the first and shows its archive box according to the second. Message texts
// are read from scripted.messages. The corner and lookup cases stand apart and work on plain
// rectangles and strings, without a database.
class LicenceQueryTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip in the base SetUp returns from that function only, so without this line rows would be
    // added although the test is skipped.
    if (IsSkipped()) return;
    data.addRight(schema::kRegisterTable, 1, "1100000510002", 1010, "金山金矿");
    data.addRight(schema::kRegisterTable, 2, "1100000810001", 1040, "银河铁矿");
    data.addRight(schema::kRegisterTable, 3, "1100009910001", 1020, "长江铜矿");
    data.addRight(schema::kRegisterTable, 4, "1100000510009", 10, "待办矿");     // pending
    data.addRight(schema::kRegisterTable, 5, "1100000510003", 1010, QString());  // no mine name
    data.addRight(schema::kArchiveTable, 6, "1100000410001", 1020, "旧矿");
  }
  QString curXkzh;
  QString curOperation;
};

TEST_P(LicenceQueryTest, OnlyRegisteredRightsExist) {
  EXPECT_TRUE(readValue(registeredExists(data.conn(), "1100000510002")));
  EXPECT_FALSE(readValue(registeredExists(data.conn(), "1100000510009")));  // pending
  EXPECT_FALSE(readValue(registeredExists(data.conn(), "1100000410001")));  // archive only
  EXPECT_FALSE(readValue(registeredExists(data.conn(), "110000051000")));   // compared whole
  EXPECT_FALSE(readValue(registeredExists(data.conn(), kSqlInjection)));
  // true turns the picker's check to the archive, where the number refused above is found.
  EXPECT_TRUE(readValue(pickerExists(data.conn(), "1100000410001", true)));
  EXPECT_FALSE(readValue(pickerExists(data.conn(), kSqlInjection, true)));
}

TEST_P(LicenceQueryTest, PickerListsNamedRightsByYearThenSerialDescending) {
  // The year sorts by its two digits, so 99 comes after 05 and 08. The pending right and the one
  // without a mine name are left out.
  EXPECT_EQ(readValue(pickerLines(data.conn(), false)),
            (QStringList{"1100000510002   金山金矿", "1100000810001   银河铁矿", "1100009910001   长江铜矿"}));
  EXPECT_EQ(readValue(pickerLines(data.conn(), true)), QStringList{"1100000410001   旧矿"});
}

TEST_P(LicenceQueryTest, PickerSelectsByPrefixAndReturnsTheChosenNumber) {
  registration::ID_SELECT picker(data.conn(), curXkzh, curOperation);
  EXPECT_TRUE(picker.Check1()->isHidden());
  picker.Text1()->setText("11000008");
  EXPECT_EQ(picker.LISTVIEW1()->currentRow(), 1);
  picker.Text1()->setText("1199");
  EXPECT_EQ(picker.LISTVIEW1()->currentRow(), -1);
  picker.Text1()->clear();
  EXPECT_EQ(picker.LISTVIEW1()->currentRow(), -1);

  // Emitted by hand in place of a mouse click. The number goes into the box, and the row stays
  // selected after the text has changed.
  emit picker.LISTVIEW1()->itemClicked(picker.LISTVIEW1()->item(2));
  EXPECT_EQ(picker.Text1()->text(), "1100009910001");
  EXPECT_EQ(picker.LISTVIEW1()->currentRow(), 2);

  picker.Text1()->setText(kSqlInjection);
  // The number is looked up when the button is pressed; a refusal leaves the shared text
  // untouched.
  picker.Command1(0)->click();
  EXPECT_EQ(scripted.messages.texts().last(), "许可证号" + kSqlInjection + "在登记库中不存在!");
  EXPECT_TRUE(curXkzh.isEmpty());

  picker.Text1()->setText("1100000510003");  // a right without a mine name is not listed, but exists
  picker.Command1(0)->click();
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(curXkzh, "1100000510003");
}

TEST_P(LicenceQueryTest, SplitRightReturnsAnArchivedNumberMarked) {
  curOperation = QStringLiteral("变更");
  curXkzh = QStringLiteral("earlier");
  {
    registration::ID_SELECT picker(data.conn(), curXkzh, curOperation);
    picker.close();  // the close box leaves the shared text as it was
  }
  EXPECT_EQ(curXkzh, "earlier");
  registration::ID_SELECT picker(data.conn(), curXkzh, curOperation);
  EXPECT_FALSE(picker.Check1()->isHidden());
  // Ticking the box swaps the list to the archive, which holds one right.
  picker.Check1()->setChecked(true);
  EXPECT_EQ(picker.LISTVIEW1()->count(), 1);
  picker.Text1()->setText("1100000410001");
  picker.Command1(0)->click();
  EXPECT_EQ(curXkzh, "1100000410001(分立)");
  // Thirteen digits and the four characters of the mark.
  EXPECT_EQ(curXkzh.size(), 17);
}

TEST_P(LicenceQueryTest, QueryStandsWholeInTheCornerOfTheClientArea) {
  registration::XKZ_Query query(data.conn(), curXkzh, curOperation, {});
  // Shown first, because the frame around a window is known only once it is on the screen.
  query.show();
  const QRect area(100, 50, 800, 600);
  query.placeInCorner(area);
  EXPECT_EQ(query.frameGeometry().bottomRight(), area.bottomRight());
  EXPECT_TRUE(area.contains(query.frameGeometry()));
}

// The corner is lifted above each status bar the window would cover, and only above those.
TEST(LicenceQueryCorner, TheCornerClearsTheStatusBarsUnderTheWindow) {
  const QRect area(100, 50, 800, 600);  // bottom 649, right 899
  // In the corner of the area this frame covers x 600 to 899 and y 530 to 649. A bar from y 628 is
  // hit and lifts the bottom to 627; the bar at y 560 is hit as well and lifts it to 559. The bar
  // on the left ends at x 399 and the high one at y 321, so neither moves it.
  const QSize frame(300, 120);
  const struct {
    const char* what;
    QList<QRect> bars;
    int bottom;
  } cases[] = {
      {"no bar", {}, 649},
      {"a case screen's bar along the bottom", {QRect(100, 628, 800, 22)}, 627},
      {"a bar left of the window", {QRect(100, 628, 300, 22)}, 649},
      {"a bar above the window", {QRect(100, 300, 800, 22)}, 649},
      {"a bar that the lifted window would cover", {QRect(100, 628, 800, 22), QRect(700, 560, 200, 22)}, 559},
      {"a bar clipped away", {QRect()}, 649},
  };
  for (const auto& c : cases) {
    const QRect corner = registration::cornerClearOfBars(area, c.bars, frame);
    EXPECT_EQ(corner.bottom(), c.bottom) << c.what;
    // The bottom edge alone moves; the area keeps its other three sides.
    EXPECT_EQ(corner.topLeft(), area.topLeft()) << c.what;
    EXPECT_EQ(corner.right(), area.right()) << c.what;
  }
}

TEST_P(LicenceQueryTest, QueryHandsARegisteredNumberToRegister) {
  QStringList opened;
  registration::XKZ_Query::Hooks hooks;
  hooks.openRegister = [&](const QString& licence) { opened << licence; };
  int picks = 0;
  // Stands in for the picker: like it, it answers through curXkzh, which the window then copies
  // into its box.
  hooks.pickLicence = [&](QWidget*) {
    ++picks;
    curXkzh = QStringLiteral("1100000810001");
  };
  auto* query = new registration::XKZ_Query(data.conn(), curXkzh, curOperation, hooks);
  query->show();
  query->Command1(0)->click();  // empty box: the picker
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(query->Text1()->text(), "1100000810001");
  EXPECT_TRUE(opened.isEmpty());

  query->Text1()->setText(kSqlInjection);
  query->Command1(0)->click();
  EXPECT_EQ(scripted.messages.texts().last(), "许可证号[" + kSqlInjection + "]在库内不存在!");
  EXPECT_TRUE(query->Text1()->text().isEmpty());
  query->Text1()->setText("1100000510009");  // pending only
  query->Command1(0)->click();
  EXPECT_TRUE(opened.isEmpty());

  query->Text1()->setText("1100000510002");
  emit query->Text1()->returnPressed();  // Enter acts as 确认
  EXPECT_EQ(opened, QStringList{"1100000510002"});
  EXPECT_FALSE(query->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, LicenceQueryTest, bothEngines(), engineParamName);

TEST(LicenceLookupTest, PrefixMatchesTheFirstLineThatBeginsWithIt) {
  const QStringList lines{"1100000510002   甲", "1100000510012   乙", "1200000510001   丙"};
  EXPECT_EQ(firstLineWithPrefix(lines, "11000005100"), 0);
  EXPECT_EQ(firstLineWithPrefix(lines, " 120 "), 2);
  EXPECT_EQ(firstLineWithPrefix(lines, ""), -1);
  EXPECT_EQ(firstLineWithPrefix(lines, "13"), -1);
  EXPECT_EQ(lineNumber(lines.at(1)), "1100000510012");
  EXPECT_EQ(lineNumber("nonumber"), "");
}

}  // namespace
