// The application record of the new-registration screen: how its boxes are written into a row of
// 采矿申请登记 and shown from one.
#include "tests/support/veltrane/NewRegBoxes.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/cases/RowLimits.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RecordRules.h"
#include "veltrane/registration/newreg/ApplicationRecord.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using registration::recordrules::ColumnWrite;

namespace {

namespace appbox = registration::appbox;
namespace approvalbox = registration::approvalbox;

// Checks how text in the boxes becomes column values and how column values go back to the boxes.
// The first tests call the rule functions directly: each turns text into a value, null or
// "unchanged", or picks a list entry. The fixture tests then run the same rules through the
// record: Put_Rec yields a draft, putDraft applies it to a blank row and returns the names of
// refused columns, and Show_Rec fills boxes from a row. Rows are changed in memory here and not
// saved.
TEST(NewRegRulesTest, CodesAndJoinedDates) {
  // The code is the number in front of the dot. Text without such a number is "unchanged" rather
  // than null, so an unreadable entry cannot wipe a stored code.
  EXPECT_EQ(registration::recordrules::economicType("110. 国有企业"), ColumnWrite::of(110.0));
  EXPECT_EQ(registration::recordrules::economicType("国有企业"), ColumnWrite::unchanged());
  EXPECT_EQ(registration::recordrules::economicType("abc. 其他"), ColumnWrite::unchanged());

  // With a space, the part before it is the code; without one, the first five characters are, so
  // 1234567 gives 12345. In 1234金矿 those five are 1234金, which is no number, and the column stays
  // as it was. Only a blank box clears it.
  const struct {
    const char* box;
    ColumnWrite write;
  } minerals[] = {
      {"12345 金矿", ColumnWrite::of(12345.0)}, {"1234567", ColumnWrite::of(12345.0)},  {"   ", ColumnWrite::null()},
      {"金 矿", ColumnWrite::unchanged()},      {"1234金矿", ColumnWrite::unchanged()},
  };
  for (const auto& m : minerals) EXPECT_EQ(registration::recordrules::mineralCode(m.box), m.write) << m.box;

  // Three empty boxes clear the date. A partly filled date, or one that does not exist such as 30
  // February, leaves the stored date alone.
  EXPECT_EQ(registration::recordrules::issueDate("2003", "5", "6"), ColumnWrite::of(QDate(2003, 5, 6)));
  EXPECT_EQ(registration::recordrules::issueDate("", "", ""), ColumnWrite::null());
  EXPECT_EQ(registration::recordrules::issueDate("2003", "", ""), ColumnWrite::unchanged());
  EXPECT_EQ(registration::recordrules::issueDate("2003", "2", "30"), ColumnWrite::unchanged());
}

TEST(NewRegRulesTest, ReviewerTextIsCutToItsColumnInGbkBytes) {
  const QString thirty(30, QChar(0x5BA1));  // 审 × 30: 60 bytes
  EXPECT_EQ(registration::recordrules::cutToBytes(thirty, 50), QString(25, QChar(0x5BA1)));
  // The four Chinese characters take 8 bytes and "ab" takes 2, so 20 of the 30 bytes are left for
  // the x's.
  EXPECT_EQ(registration::recordrules::cutToBytes("张三ab李四" + QString(22, u'x'), 30),
            "张三ab李四" + QString(20, u'x'));
  // After "a" one byte is left, half of what 审 needs. The character is dropped whole, because half
  // of one would be unreadable in GBK.
  EXPECT_EQ(registration::recordrules::cutToBytes("a审", 2), "a");
  EXPECT_EQ(registration::recordrules::cutToBytes("abc", 50), "abc");
}

TEST(NewRegRulesTest, EntriesChosenForStoredValues) {
  const QStringList types{"110. 国有企业", "120. 集体企业", "110. 国有独资"};
  EXPECT_EQ(registration::recordrules::economicTypeEntry(types, "110"), 2);  // a later equal entry wins
  EXPECT_EQ(registration::recordrules::economicTypeEntry(types, "999"), -1);
  // An empty stored value selects nothing.
  EXPECT_EQ(registration::recordrules::economicTypeEntry(types, ""), -1);
  const QStringList disposal{"一次性缴纳", "分期缴纳", "折股", "转增国家资本", "部分转增国家资本，部分一次性缴清"};
  // Entries 3 and 4 both contain this text and the first one is taken, the opposite of the
  // economic type lookup above.
  EXPECT_EQ(registration::recordrules::entryContaining(disposal, "转增国家资本"), 3);
  EXPECT_EQ(registration::recordrules::entryContaining(disposal, "其他"), -1);
  // Every string contains the empty string, so without a rule of its own this would select entry
  // 0.
  EXPECT_EQ(registration::recordrules::entryContaining(disposal, ""), -1);
  // The main mineral loses its code before the other minerals are joined on with 、.
  EXPECT_EQ(registration::recordrules::reviewMineral("10101 金", "银"), "金、银");
  // The yearly suffix is cut off to get from an output unit to a reserve unit. A unit without it
  // gives no value at all, which callers must tell apart from an empty text.
  EXPECT_EQ(registration::recordrules::reserveUnit("万吨/年"), std::optional<QString>("万吨"));
  EXPECT_EQ(registration::recordrules::reserveUnit("吨"), std::nullopt);
  EXPECT_EQ(registration::recordrules::districtNumber("130102x"), 130102);
  EXPECT_EQ(registration::recordrules::districtNumber(""), 0);
}

class NewRegRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.skipReason().isEmpty()) << data.skipReason().toStdString();
    minerals = {{1, 10101, "金"}, {1, 10102, "银"}};
  }
  db::Record blank() {
    db::DbResult r;
    const auto blank = casestore::blankRow(data.conn(), "采矿申请登记");
    r = blank.error();
    db::Record row = *blank;
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return row;
  }
  // The defaults stand for an upgraded database; the test without a structure version passes an
  // empty version and false. The connection and the mineral list go in by address, so they must
  // live as long as the record is used.
  registration::ApplicationRecord record(const QString& version = "CK2.0", bool upgraded = true) {
    return registration::ApplicationRecord(ui.boxes, {&data.conn(), version, upgraded, &minerals});
  }

  NewRegDatabase data{TestEngine::SQLite};
  NewRegBoxes ui;
  std::vector<glossary::MineralCode> minerals;
  ScriptedMessages::Guard scripted;
};

TEST_F(NewRegRecordTest, PutWritesEveryRuleAndShowPutsItBack) {
  registration::ApplicationRecord rec = record();
  ui.setP1(appbox::kApplicant, "华北矿业公司");
  ui.setP1(appbox::kMineName, "金山金矿");
  ui.setP1(appbox::kInvestment, "120.5");
  ui.setP1(appbox::kCapital, "abc");  // letters leave the column as it was
  // An empty number box writes null, unlike the letters above.
  ui.setP1(appbox::kServiceYears, "");
  ui.setP1(appbox::kDistrict, "");  // empty district on an upgraded database: 0
  ui.setP1(appbox::kPriceDue, "88");
  ui.setSP(approvalbox::kRechecker, "复核人");  // the box captioned 审核： holds 复核
  ui.setSP(approvalbox::kAuditor, "审核人");
  ui.setSP(approvalbox::kReviewer, QString(30, QChar(0x5BA1)));
  ui.setSP(approvalbox::kAcceptanceDate, "2003年05月01日");
  ui.setSP(approvalbox::kIssueYear, "2003");
  ui.setSP(approvalbox::kIssueMonth, "5");
  ui.setSP(approvalbox::kIssueDay, "6");
  ui.setMineral("10101 金");
  ui.boxes.Combo1[appbox::kEconomicType]->setCurrentIndex(0);
  ui.boxes.Combo1[appbox::kPriceDisposal]->setCurrentIndex(3);
  ui.grid->setZB_String("1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1,1,");
  rec.setProjectType(10);

  db::Record row = blank();
  // A value is set beforehand so that "unchanged" can be told from "written as null": the 7 must
  // survive the put.
  row.setValue(row.fields().indexOf("注册资金"), 7.0);
  EXPECT_EQ(casestore::putDraft(registration::ApplicationRecord::table(), rec.Put_Rec(), row), QStringList{});
  EXPECT_EQ(row.text("申请人"), "华北矿业公司");
  EXPECT_EQ(row.number("投资额"), 120.5);
  EXPECT_EQ(row.number("注册资金"), 7.0);
  EXPECT_TRUE(row.isNull("设计年限"));
  EXPECT_EQ(row.number("所在行政区"), 0);
  EXPECT_EQ(row.text("复核"), "复核人");
  EXPECT_EQ(row.text("审核"), "审核人");
  EXPECT_EQ(row.text("审查人"), QString(25, QChar(0x5BA1)));
  EXPECT_EQ(row.date("受理日期"), QDate(2003, 5, 1));
  EXPECT_EQ(row.date("签发时间"), QDate(2003, 5, 6));
  EXPECT_EQ(row.number("开采主矿种"), 10101);
  EXPECT_EQ(row.number("经济类型"), 110);
  EXPECT_EQ(row.text("价款处置"), "转增国家资本");
  EXPECT_EQ(row.number("项目类型"), 10);
  // Grid coordinates are written as degrees.minutes and seconds, while the extent columns hold
  // decimal degrees: 117.3000 is 117°30'00", or 117.5. The northern edge comes from the largest
  // latitude, 39.5400, which is 39°54', or 39.9.
  EXPECT_NEAR(row.number("东经起"), 117.5, 1e-9);
  EXPECT_NEAR(row.number("北纬止"), 39.9, 1e-9);
  // The boxes above gave neither of these, so they are set in the row for Show_Rec to find.
  row.setValue(row.fields().indexOf("许可证号"), "1100000510001");
  row.setValue(row.fields().indexOf("矿区面积"), 1.5);

  // A second set of boxes, so that whatever appears in it must come from the row and not from the
  // earlier typing.
  NewRegBoxes other;
  registration::ApplicationRecord shown(other.boxes, {&data.conn(), "CK2.0", true, &minerals});
  shown.Show_Rec(row);
  EXPECT_EQ(other.p1(appbox::kMineName), "金山金矿");
  EXPECT_EQ(other.sp(approvalbox::kRechecker), "复核人");
  EXPECT_EQ(other.sp(approvalbox::kAuditor), "审核人");
  EXPECT_EQ(other.sp(approvalbox::kAcceptanceDate), "2003年05月01日");
  EXPECT_EQ((QStringList{other.sp(approvalbox::kIssueYear), other.sp(approvalbox::kIssueMonth),
                         other.sp(approvalbox::kIssueDay)}),
            (QStringList{"2003", "5", "6"}));
  EXPECT_EQ(other.sp(approvalbox::kLicenceNo), "1100000510001");
  EXPECT_EQ(other.mineral(), "10101 金");
  // Areas are shown with four decimals.
  EXPECT_EQ(other.p1(appbox::kArea), "1.5000");
  EXPECT_EQ(other.p1(appbox::kDistrict), "0");
  EXPECT_EQ(other.boxes.Combo1[appbox::kEconomicType]->currentIndex(), 0);
  // The approval page repeats values of the application page in its own form, the economic type
  // and the mineral as names without their codes.
  EXPECT_EQ(other.sp(approvalbox::kEconomicType), "国有企业");
  EXPECT_EQ(other.sp(approvalbox::kMineName), "金山金矿");
  EXPECT_EQ(other.sp(approvalbox::kMineral), "金");
  EXPECT_EQ(other.boxes.Combo1[appbox::kPriceDisposal]->currentIndex(), 3);
  EXPECT_EQ(other.grid->ZB_String(), row.text("区域坐标"));
  EXPECT_EQ(shown.projectType(), 10);

  // Shown and written again unchanged, the acceptance date stays the same date.
  db::Record again = row;
  EXPECT_TRUE(casestore::putDraft(registration::ApplicationRecord::table(), shown.Put_Rec(), again).isEmpty());
  EXPECT_EQ(again.date("受理日期"), QDate(2003, 5, 1));
  // The text was already cut to 25 characters, exactly 50 bytes, so cutting it again takes nothing
  // more.
  EXPECT_EQ(again.text("审查人"), row.text("审查人"));
}

TEST_F(NewRegRecordTest, WithoutAStructureVersionTheAcquisitionRowsAndDistrictStayOut) {
  registration::ApplicationRecord rec = record(QString(), false);
  ui.setP1(appbox::kExplorationLicence, "T11000");
  ui.setP1(appbox::kDistrict, "130102");
  ui.boxes.Combo1[appbox::kAcquisition]->setCurrentIndex(1);
  db::Record row = blank();
  EXPECT_TRUE(casestore::putDraft(registration::ApplicationRecord::table(), rec.Put_Rec(), row).isEmpty());
  EXPECT_TRUE(row.isNull("勘查许可证号"));
  EXPECT_TRUE(row.isNull("采矿权取得方式"));
  EXPECT_TRUE(row.isNull("所在行政区"));

  // The stored values differ from what the boxes hold, so the checks below can tell a skipped box
  // from one that was filled or emptied.
  row.setValue(row.fields().indexOf("勘查许可证号"), "T99");
  row.setValue(row.fields().indexOf("所在行政区"), 130102);
  rec.Show_Rec(row);
  EXPECT_EQ(ui.p1(appbox::kExplorationLicence), "T11000");  // untouched
  EXPECT_EQ(ui.boxes.Combo1[appbox::kAcquisition]->currentIndex(), 1);
  EXPECT_EQ(ui.p1(appbox::kDistrict), "");  // emptied without the upgraded structure
}

TEST_F(NewRegRecordTest, ValuesTheirColumnsCannotHoldAreNamed) {
  registration::ApplicationRecord rec = record();
  ui.setP1(appbox::kPostcode, "1000001");   // 邮编 holds six characters
  ui.setP1(appbox::kDesignScale, "1e300");  // 设计规模 is single precision
  // The space makes all eleven digits the code; without it only the first five would count and the
  // value would fit.
  ui.setMineral("99999999999 x");           // 开采主矿种 is a 32-bit integer
  db::Record row = blank();
  // One refused column does not stop the put: the other columns are still tried, and all refused
  // names come back together.
  EXPECT_EQ(casestore::putDraft(registration::ApplicationRecord::table(), rec.Put_Rec(), row),
            (QStringList{"邮编", "设计规模", "开采主矿种"}));
  EXPECT_EQ(casestore::refusedColumnsMessage({"邮编"}), "存记录时发现有非法数据。[邮编]");
}

TEST_F(NewRegRecordTest, ClearTextEmptiesTheBoxesForANewApplication) {
  registration::ApplicationRecord rec = record();
  ui.setP1(appbox::kMineName, "金山金矿");
  ui.setSP(approvalbox::kLicenceNo, "1100000510001");
  ui.setMineral("10101 金");
  ui.boxes.Combo1[appbox::kFundSource]->setEditText("自筹");
  ui.boxes.Combo1[appbox::kAcquisition]->setCurrentIndex(2);
  ui.grid->setZB_String("1,");
  rec.setProjectType(1010);
  rec.Clear_Text();
  EXPECT_EQ(ui.p1(appbox::kMineName), "");
  EXPECT_EQ(ui.sp(approvalbox::kLicenceNo), "");
  EXPECT_EQ(ui.mineral(), "");
  EXPECT_EQ(ui.boxes.Combo1[appbox::kFundSource]->currentText(), "");
  // The unit goes back to its default instead of becoming empty like the other editable combo.
  EXPECT_EQ(ui.boxes.Combo1[appbox::kInvestmentUnit]->currentText(), "万元");
  EXPECT_EQ(ui.boxes.Combo1[appbox::kAcquisition]->currentIndex(), 2);  // list-only combos keep their choice
  EXPECT_EQ(ui.grid->ZB_String(), "");
  EXPECT_FALSE(ui.boxes.CALCOM->isEnabled());
  // Clearing also resets the project type, from 1010 to the 10 of a pending application.
  EXPECT_EQ(rec.projectType(), 10);
}

TEST_F(NewRegRecordTest, UnknownMineralShowsUnknownAndEmptyTypeCountsAsPending) {
  registration::ApplicationRecord rec = record();
  db::Record row = blank();
  // This code is not in the fixture's mineral list. It is still shown, with 未知 as its name, so the
  // stored number is not lost from view.
  row.setValue(row.fields().indexOf("开采主矿种"), 99999);
  rec.Show_Rec(row);
  EXPECT_EQ(ui.mineral(), "99999 未知");
  EXPECT_EQ(rec.projectType(), 10);
}

}  // namespace
