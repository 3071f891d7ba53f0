// The delineation record written into 划定矿区范围 and shown again: the gates of the upgraded database
// and of the structure version, the acquisition codes, the mineral and reviewer rules, the joined issue
// date, and a save that is whole or nothing.
#include "common/core/cases/RecordStore.h"
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"
#include "tests/veltrane/registration/prearea/PreAreaBoxes.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "support/Reads.h"
#include "tests/support/TestConstants.h"
#include "veltrane/registration/prearea/PreAreaFields.h"

namespace {

namespace preareabox = registration::preareabox;

// Sends box contents through the whole storing path and back. A test binds a PreAreaRecord to a
// set of test boxes, fills them, and save() hands the result of Put_Rec to a RecordStore. row()
// then reads the stored row with a plain query, so the columns are checked without the record's
// own reading code. Show_Rec closes the circle by putting a row into boxes again.
class PreAreaRecordTest : public testworld::RegisterTest {
 protected:
  // The version text and the upgraded flag are passed separately because they open different
  // columns; the three gate cases below combine them.
  registration::RecordContext context(const QString& version, bool upgraded) {
    return {&data.conn(), version, upgraded, nullptr};
  }
  // The tests construct the record before calling this. The order matters for the combo box:
  // setCurrentIndex(2) selects an entry only when the list already holds at least three.
  void fill(PreAreaTestBoxes& b) {
    b.setP1(preareabox::kApplicant, "华北矿业公司");
    b.setP1(preareabox::kZoneName, "金山矿区");
    b.setP1(preareabox::kPlannedScale, "30");
    b.setP1(preareabox::kPeriod, "2.6");
    b.setP1(preareabox::kValidFrom, "2004/03/15");
    b.setP1(preareabox::kValidTo, "2006/09/15");
    b.setP1(preareabox::kUpperDepth, "850");
    b.setP1(preareabox::kLowerDepth, "600");
    b.setP1(preareabox::kArea, "1.2500");
    b.setP1(preareabox::kOtherMinerals, "铜");
    b.setP1(preareabox::kDistrict, "110101");
    b.setP1(preareabox::kLicenceNo, "1100000510001");
    b.setP1(preareabox::kExplorationLicence, "T11000001");
    b.setP1(preareabox::kTotalReserves, "120.5");
    forms::setBoxText(b.boxes.KCDM, "12345 金矿");
    b.boxes.KnCOM->setCurrentIndex(2);  // 协议出让
    b.setSP(preareabox::kRechecker, "复核人");
    b.setSP(preareabox::kAuditor, "审核人");
    b.setSP(preareabox::kAcceptanceDate, "2004/03/01");
    b.setSP(preareabox::kIssueYear, "2005");
    b.setSP(preareabox::kIssueMonth, "3");
    b.setSP(preareabox::kIssueDay, "1");
    b.grid->setZB_String(testworld::kRightBlock);
  }
  // Serial -1 asks for a new row and its number comes back in the outcome; any other serial used
  // here names an existing row.
  casestore::SaveOutcome save(registration::PreAreaRecord& record, qint32 serial) {
    return casestore::RecordStore(data.conn(), schema::kDelineationTable).save(serial, record.Put_Rec());
  }
  db::Record row(qint32 serial) {
    const db::Recordset rows = readRows(data.conn().query("select * from 划定矿区范围 where 申请序号=?", {serial}));
    // An empty result gives a default Record, because at(0) on no rows would be out of range.
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }
};

TEST_P(PreAreaRecordTest, TheGatesDecideWhichColumnsAreWritten) {
  struct Case {
    const char* name;
    QString version;
    bool upgraded;
    bool versioned;
  };
  // The flag alone opens 其它主矿种 and 所在行政区. The acquisition method, its code and the exploration
  // licence also need the version, which is closed at CK3.4 and open at CK3.5.
  const Case cases[] = {{"old database", "", false, false},
                        {"upgraded, CK3.4", "CK3.4", true, false},
                        {"upgraded, CK3.5", "CK3.5", true, true}};
  // Declared outside the loop because the rows of earlier cases stay in the table: the three saves
  // get serials 1, 2 and 3.
  qint32 serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreAreaTestBoxes b;
    registration::PreAreaRecord record(b.boxes, context(c.version, c.upgraded));
    fill(b);
    const casestore::SaveOutcome saved = save(record, -1);
    ASSERT_TRUE(saved.ok()) << saved.message().text.toStdString();
    EXPECT_EQ(saved.serial, ++serial);
    const db::Record r = row(saved.serial);
    EXPECT_EQ(r.number("开采主矿种"), 12345);
    EXPECT_EQ(db::FieldText(r, "保留期限"), "2.6");
    EXPECT_EQ(r.date("签发时间"), QDate(2005, 3, 1));
    EXPECT_EQ(db::FieldText(r, "复核"), "复核人");  // the box captioned 审核 holds 复核
    EXPECT_EQ(db::FieldText(r, "审核"), "审核人");
    // No box was filled with this value; the record supplies it itself.
    EXPECT_EQ(r.number("项目类型"), 10);
    EXPECT_GT(r.number("东经止"), r.number("东经起"));
    // fill() sets the same boxes in each case, so a value missing from the row was held back by a
    // gate and not by an empty box.
    EXPECT_EQ(db::FieldText(r, "其它主矿种"), c.upgraded ? "铜" : "");
    EXPECT_EQ(r.isNull("所在行政区"), !c.upgraded);
    EXPECT_EQ(db::FieldText(r, "采矿权取得方式"), c.versioned ? "协议出让" : "");
    EXPECT_EQ(r.isNull("取得方式代码"), !c.versioned);
    if (c.versioned) {
      // The code is the list position plus one: entry 2, 协议出让, is stored as 3.
      EXPECT_EQ(r.number("取得方式代码"), 3);
    }
    EXPECT_EQ(db::FieldText(r, "勘查许可证号"), c.versioned ? "T11000001" : "");

    // Shown again: the gates decide which boxes are filled.
    PreAreaTestBoxes shown;
    // Fresh boxes, so that whatever they show must have come from the row and not from fill().
    registration::PreAreaRecord again(shown.boxes, context(c.version, c.upgraded));
    again.Show_Rec(r);
    EXPECT_EQ(shown.p1(preareabox::kZoneName), "金山矿区");
    EXPECT_EQ(shown.p1(preareabox::kArea), "1.2500");
    EXPECT_EQ(shown.p1(preareabox::kOtherMinerals), c.upgraded ? "铜" : "");
    EXPECT_EQ(shown.boxes.KnCOM->currentIndex(), c.versioned ? 2 : -1);
    // fill() leaves the two review boxes alone; Show_Rec fills them from the applicant and zone
    // name of the row.
    EXPECT_EQ(shown.sp(preareabox::kReviewApplicant), "华北矿业公司");
    EXPECT_EQ(shown.sp(preareabox::kReviewZoneName), "金山矿区");
    // The stored date is split without leading zeros, so 2005-03-01 comes back as 2005, 3 and 1.
    EXPECT_EQ((QStringList{shown.sp(preareabox::kIssueYear), shown.sp(preareabox::kIssueMonth),
                           shown.sp(preareabox::kIssueDay)}),
              (QStringList{"2005", "3", "1"}));
    EXPECT_EQ(shown.grid->ZB_String(), testworld::kRightBlock);
    EXPECT_EQ(again.projectType(), 10);
  }
}

// Each case starts from a full set of boxes with both gates open and changes one input, so the
// column it names shows the effect of that change.
TEST_P(PreAreaRecordTest, FieldRules) {
  struct Case {
    const char* name;
    std::function<void(PreAreaTestBoxes&)> change;
    QString column;
    QVariant expected;  // invalid: Null
  };
  // Empty input is not treated alike: a blank mineral, period or issue date becomes Null, while no
  // acquisition method and an empty district become 0. Text that is too long is cut: 1234567 gives
  // mineral 12345, and a reviewer of 30 characters keeps 25.
  const Case cases[] = {
      {"seven digits", [](PreAreaTestBoxes& b) { forms::setBoxText(b.boxes.KCDM, "1234567"); }, "开采主矿种", 12345},
      {"blank mineral", [](PreAreaTestBoxes& b) { forms::setBoxText(b.boxes.KCDM, "   "); }, "开采主矿种", QVariant()},
      {"empty period", [](PreAreaTestBoxes& b) { b.setP1(preareabox::kPeriod, ""); }, "保留期限", QVariant()},
      {"method none", [](PreAreaTestBoxes& b) { b.boxes.KnCOM->setCurrentIndex(-1); }, "取得方式代码", 0},
      {"method 探矿权转采矿权", [](PreAreaTestBoxes& b) { b.boxes.KnCOM->setCurrentIndex(0); }, "取得方式代码", 1},
      {"method 无偿", [](PreAreaTestBoxes& b) { b.boxes.KnCOM->setCurrentIndex(3); }, "取得方式代码", 4},
      {"empty district", [](PreAreaTestBoxes& b) { b.setP1(preareabox::kDistrict, ""); }, "所在行政区", 0},
      {"issue date empty",
       [](PreAreaTestBoxes& b) {
         b.setSP(preareabox::kIssueYear, ""), b.setSP(preareabox::kIssueMonth, ""), b.setSP(preareabox::kIssueDay, "");
       },
       "签发时间", QVariant()},
      {"reviewer cut", [](PreAreaTestBoxes& b) { b.setSP(preareabox::kReviewer, QString(30, QChar(0x5F20))); },
       "审查人", QString(25, QChar(0x5F20))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreAreaTestBoxes b;
    registration::PreAreaRecord record(b.boxes, context("CK3.5", true));
    fill(b);
    c.change(b);
    const casestore::SaveOutcome saved = save(record, -1);
    ASSERT_TRUE(saved.ok()) << saved.message().text.toStdString();
    const db::Record r = row(saved.serial);
    // The type of the expected value picks the comparison: an invalid QVariant means Null, a
    // string is compared as text, and the rest as numbers.
    if (!c.expected.isValid()) {
      EXPECT_TRUE(r.isNull(c.column));
    } else if (c.expected.typeId() == QMetaType::QString) {
      EXPECT_EQ(db::FieldText(r, c.column), c.expected.toString());
    } else {
      EXPECT_EQ(r.number(c.column), c.expected.toDouble());
    }
  }
}

TEST_P(PreAreaRecordTest, AValueThatDoesNotFitStoresNothingAndARowShownWithoutMineralStoresNone) {
  data.insert(schema::kDelineationTable, {{"申请序号", 5}, {"矿区名称", "旧矿区"}, {"开采主矿种", 11111}});
  PreAreaTestBoxes b;
  registration::PreAreaRecord record(b.boxes, context("CK3.5", true));
  fill(b);
  // The one value that does not fit; the other boxes are well formed, so the refusal must come
  // from it.
  b.setP1(preareabox::kPostcode, "1234567");  // 邮编 holds six characters
  const casestore::SaveOutcome refused = save(record, 5);
  EXPECT_EQ(refused.status, casestore::SaveStatus::Refused);
  EXPECT_TRUE(refused.columns.contains("邮编"));
  // The boxes held 金山矿区, so the old name shows that the columns that did fit were not written
  // either.
  EXPECT_EQ(db::FieldText(row(5), "矿区名称"), "旧矿区");

  // A row without a mineral, shown after one with a mineral, keeps no mineral of the other.
  data.insert(schema::kDelineationTable, {{"申请序号", 6}, {"矿区名称", "无矿种"}});
  // The order is the point: row 5 puts mineral 11111 into the record, and showing row 6 has to
  // clear it before the save.
  record.Show_Rec(row(5));
  record.Show_Rec(row(6));
  ASSERT_TRUE(save(record, 6).ok());
  EXPECT_TRUE(row(6).isNull("开采主矿种"));
}

INSTANTIATE_TEST_SUITE_P(Engines, PreAreaRecordTest, bothEngines(), engineParamName);

// These functions are static and need no database, so this is a plain TEST that runs once and not
// per engine.
TEST(PreAreaRecordRulesTest, VersionGateAndAcquisitionCodes) {
  struct Case {
    QString version;
    bool open;
  };
  for (const Case& c : {Case{"", false}, Case{"CK3.4", false}, Case{"CK3.5", true}, Case{"CK4.0", true}})
    EXPECT_EQ(registration::PreAreaRecord::versionGateOpen(c.version), c.open) << c.version.toStdString();
  const QStringList entries = registration::PreAreaRecord::acquisitionEntries();
  // Ties the codes to the order of the entries: inserting or moving one would change the code of
  // those after it.
  for (qsizetype i = 0; i < entries.size(); ++i)
    EXPECT_EQ(registration::PreAreaRecord::TranGetStyeFromTextToCode(entries.at(i)), i + 1);
  // A part of an entry is not enough: 出让 ends 协议出让 but still gets 0, the code for no method.
  EXPECT_EQ(registration::PreAreaRecord::TranGetStyeFromTextToCode("出让"), 0);
}

}  // namespace
