// The transfer application record: the rule of a box bound by its tool tip per column type, the code
// lists, fees, joined dates and the crossed reviewer boxes, a row stored whole or not at all, and a
// row shown again as it was stored.
#include "common/core/cases/RecordStore.h"
#include "common/core/cases/RowLimits.h"
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/helpers/FieldHelpers.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "support/Reads.h"
#include "veltrane/registration/cession/CessionFields.h"
#include "veltrane/registration/cession/CessionRecord.h"
#include "veltrane/registration/cession/CessionRules.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

namespace cessionbox = registration::cessionbox;

using registration::recordrules::ColumnWrite;

// One line box per index, the code lists with entries "code. name" and a grid slot.
struct Boxes {
  // Declared first because grid's initializer needs it, and so destroyed last: the unique_ptr
  // releases the grid slot before this widget deletes the boxes it still owns.
  QWidget parent;
  registration::CessionBoxes boxes;
  std::unique_ptr<forms::CoordGridSlot> grid = std::make_unique<forms::CoordGridSlot>(&parent);

  Boxes() {
    for (auto& box : boxes.p1DATA) box = new QLineEdit(&parent);
    for (auto& box : boxes.SPdata) box = new QLineEdit(&parent);
    // Only slots 14 to 17 of bgDATA get a box here; a test that uses another index must create it
    // first.
    for (int i = 14; i <= 17; ++i) boxes.bgDATA[size_t(i)] = new QLineEdit(&parent);
    for (auto& combo : boxes.Combo1) {
      combo = new QComboBox(&parent);
      combo->addItems({QStringLiteral("1. 有"), QStringLiteral("2. 无"), QStringLiteral("21. 出售")});
      // Qt selects the first entry when items are added to an empty combo box. Without this reset
      // an untouched list would be stored as code 1 instead of Null.
      combo->setCurrentIndex(-1);
    }
    // A plain pointer for the record to use; the unique_ptr keeps ownership, so the Boxes object
    // must outlive any record built on it.
    boxes.grid = grid.get();
  }
  void set(int index, const QString& text) { forms::setBoxText(boxes.p1DATA[size_t(index)], text); }
  void sp(int index, const QString& text) { forms::setBoxText(boxes.SPdata[size_t(index)], text); }
  QString p1(int index) const { return forms::boxText(boxes.p1DATA[size_t(index)]); }
};

db::ColumnDef column(db::ColumnType type, int size = 0) {
  db::ColumnDef def;
  def.type = type;
  def.size = size;
  return def;
}

}  // namespace

TEST(CessionRulesTest, ABoxBoundByItsToolTipIsWrittenByItsColumnsType) {
  using T = db::ColumnType;
  struct Case {
    T type;
    int size;
    QString text;
    std::optional<ColumnWrite> expected;
  };
  // An expected nullopt means the text is refused, which differs from writing Null. Blank text
  // becomes an empty string in a text column but Null in a number or date column. The size counts
  // characters: 甲乙丙 has three and does not fit a size of 2.
  const Case cases[] = {
      {T::Text, 10, "  甲矿  ", ColumnWrite::of(QStringLiteral("甲矿"))},
      {T::Text, 10, "   ", ColumnWrite::of(QString())},
      {T::Text, 2, "甲乙丙", std::nullopt},
      {T::Memo, 0, " 长文 ", ColumnWrite::of(QStringLiteral("长文"))},
      {T::Double, 0, " 12.5 ", ColumnWrite::of(12.5)},
      {T::Double, 0, "  ", ColumnWrite::null()},
      {T::Double, 0, "十二", std::nullopt},
      {T::Integer, 0, "3", ColumnWrite::of(3.0)},
      {T::Date, 0, "2003年5月1日", ColumnWrite::of(QDate(2003, 5, 1))},
      {T::Date, 0, "2003/2/30", std::nullopt},
      {T::Date, 0, "", ColumnWrite::null()},
  };
  for (const Case& c : cases) {
    const db::ColumnDef def = column(c.type, c.size);
    EXPECT_EQ(registration::cessionrules::generic(&def, c.text), c.expected) << c.text.toStdString();
  }
  // With no column definition there is no type or size to check against, and the trimmed text is
  // written as it is.
  EXPECT_EQ(registration::cessionrules::generic(nullptr, " x "), ColumnWrite::of(QStringLiteral("x")));
}

TEST(CessionRulesTest, CodesFeesAndJoinedDates) {
  // The whole number before the point is the code, so "21. 出售" gives 21 and not 2.
  EXPECT_EQ(registration::cessionrules::code("21. 出售"), ColumnWrite::of(21.0));
  EXPECT_EQ(registration::cessionrules::code("  "), ColumnWrite::null());
  // A fee is never refused, unlike a number bound by its tool tip: the leading number counts and
  // what follows is dropped, and text without one gives 0.
  const std::pair<QString, double> fees[] = {{"", 0}, {"12.5万", 12.5}, {"abc", 0}, {" 3", 3}};
  for (const auto& [text, value] : fees)
    EXPECT_DOUBLE_EQ(registration::cessionrules::fee(text), value) << text.toStdString();
  // A missing day becomes the first of the month, and three empty parts give Null. A day without
  // year and month, or month 13, is refused.
  EXPECT_EQ(registration::cessionrules::joinedDate("2003", "5", ""), ColumnWrite::of(QDate(2003, 5, 1)));
  EXPECT_EQ(registration::cessionrules::joinedDate("", "", ""), ColumnWrite::null());
  EXPECT_EQ(registration::cessionrules::joinedDate("", "", "7"), std::nullopt);
  EXPECT_EQ(registration::cessionrules::joinedDate("2003", "13", "1"), std::nullopt);
}

class CessionRecordTest : public testworld::RegisterTest {
 protected:
  // Put_Rec is handed the column names of the real table, read through a blank row, so the test
  // follows the schema of the engine it runs on. Both dates are fixed to keep the stored
  // acceptance date predictable.
  casestore::SaveOutcome save(const registration::CessionRecord& record, qint32 serial) {
    const QStringList columns =
        readValue(casestore::blankRow(data.conn(), registration::CessionRecord::table())).fields().names();
    return casestore::RecordStore(data.conn(), registration::CessionRecord::table(), QDate(2005, 6, 1))
        .save(serial, record.Put_Rec(columns, QDate(2005, 6, 1)));
  }
  // Gives an empty record when the serial has no row, so the field comparisons after it fail
  // without reading past the end.
  db::Record stored(qint32 serial) {
    const db::Recordset rows = readRows(data.conn().query("select * from 采矿转让登记 where 申请序号=?", {serial}));
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }
};

// Goes the full round: typed texts, Put_Rec, the stored row, then Show_Rec into a second,
// untouched set of boxes. Using a second set proves that what is shown came from the row and not
// from what was typed.
TEST_P(CessionRecordTest, AnApplicationIsStoredAndShownAgainAsTyped) {
  Boxes in;
  registration::CessionRecord record(in.boxes);
  in.set(cessionbox::kTransferor, "  华北矿业公司 ");
  in.set(cessionbox::kMineNameBox, "金山金矿");
  in.set(cessionbox::kFormerLicence, "4200000110001");
  in.set(cessionbox::kFormerPeriod, "10");
  in.set(cessionbox::kFormerValidFrom, "2003年5月1日");
  in.set(cessionbox::kFormerValidTo, "2013/5/1");
  in.set(cessionbox::kAppraisal, "120.5");
  in.set(cessionbox::kUseFeeDue, "1.5万元");
  in.set(cessionbox::kResourceTaxDue, "x");
  in.set(cessionbox::kArea, "1.2");
  in.set(cessionbox::kTransferee, "南方矿业");
  in.set(cessionbox::kAuthorityOpinion, "同意");
  in.set(cessionbox::kSignYear, "2004");
  in.set(cessionbox::kSignMonth, "3");
  // Index 2 is the entry "21. 出售", so the row must hold the code 21 and not the list position.
  in.boxes.Combo1[cessionbox::kTransferMethod]->setCurrentIndex(2);
  in.sp(cessionbox::kRechecker, "张三");  // captioned 审核, stored as 复核
  in.sp(cessionbox::kAuditor, "李四");
  in.sp(cessionbox::kIssueYear, "2005");
  in.sp(cessionbox::kIssueMonth, "2");
  in.sp(cessionbox::kIssueDay, "30");  // no date: the column is left as it was
  forms::setBoxText(in.boxes.bgDATA[cessionbox::kRangeArea], "1.5");
  in.grid->setZB_String(
      "1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,1,");
  record.setArchiveNo("档001");

  // Serial 0 asks for a new row; the number it was given comes back in saved.serial and is needed
  // to read it.
  const casestore::SaveOutcome saved = save(record, 0);
  ASSERT_TRUE(saved.ok()) << saved.error.message.toStdString();
  const db::Record row = stored(saved.serial);
  EXPECT_EQ(db::FieldText(row, "转让申请人"), "华北矿业公司");
  EXPECT_EQ(db::FieldText(row, "原许可证号"), "4200000110001");
  // One licence box feeds two columns, 原许可证号 and 许可证号.
  EXPECT_EQ(db::FieldText(row, "许可证号"), "4200000110001");
  EXPECT_EQ(row.date("原有效期起"), QDate(2003, 5, 1));
  EXPECT_EQ(row.date("有效期止"), QDate(2013, 5, 1));
  EXPECT_DOUBLE_EQ(row.number("采矿权评估值"), 120.5);
  EXPECT_DOUBLE_EQ(row.number("应缴使用费"), 1.5);
  EXPECT_DOUBLE_EQ(row.number("应缴资源税"), 0);
  EXPECT_DOUBLE_EQ(row.number("矿区面积"), 1.5);  // the area page's box decides
  EXPECT_EQ(row.number("采矿权转让方式"), 21);
  EXPECT_TRUE(row.isNull("经济类型"));
  // Year 2004 and month 3 were typed without a day, so the first is stored and later shown as 1.
  EXPECT_EQ(row.date("主管签字时间"), QDate(2004, 3, 1));
  EXPECT_EQ(db::FieldText(row, "复核"), "张三");
  EXPECT_EQ(db::FieldText(row, "审核"), "李四");
  // 30 February does not stop this save; the new row simply has no signing date. The former
  // validity dates are stricter, and there a bad date refuses the whole row.
  EXPECT_TRUE(row.isNull("签发时间"));
  // The acceptance box was left empty, so this is the date handed to save.
  EXPECT_EQ(row.date("受理时间"), QDate(2005, 6, 1));
  EXPECT_EQ(db::FieldText(row, "项目档案号"), "档001");
  EXPECT_EQ(row.number("项目类型"), 60);
  // No box was filled with the extents; they follow from the coordinates set in the grid.
  EXPECT_GT(row.number("东经止"), row.number("东经起"));

  Boxes out;
  registration::CessionRecord shown(out.boxes);
  shown.Show_Rec(row);
  EXPECT_EQ(out.p1(cessionbox::kTransferor), "华北矿业公司");
  // Shown in one fixed form with two-digit month and day, whatever form was typed, and the area
  // likewise with four decimals.
  EXPECT_EQ(out.p1(cessionbox::kFormerValidFrom), "2003/05/01");
  EXPECT_EQ(out.p1(cessionbox::kArea), "1.5000");
  EXPECT_EQ(out.p1(cessionbox::kSignYear) + "/" + out.p1(cessionbox::kSignMonth) + "/" + out.p1(cessionbox::kSignDay),
            "2004/3/1");
  EXPECT_EQ(forms::boxText(out.boxes.SPdata[cessionbox::kRechecker]), "张三");
  EXPECT_EQ(forms::boxText(out.boxes.SPdata[cessionbox::kAuditor]), "李四");
  EXPECT_EQ(out.boxes.Combo1[cessionbox::kTransferMethod]->currentText(), "21. 出售");
  EXPECT_EQ(out.boxes.Combo1[cessionbox::kEconomicType]->currentIndex(), -1);
  // Nothing was typed into this box, yet it has its number prefix once the row is shown.
  EXPECT_TRUE(forms::boxText(out.boxes.SPdata[cessionbox::kApprovalNo]).startsWith("Ostrovar矿转字("));
  EXPECT_EQ(out.grid->ZB_String(), in.grid->ZB_String());
  EXPECT_FALSE(out.boxes.p1DATA[cessionbox::kFormerValidFrom]->isEnabled());
  EXPECT_EQ(shown.archiveNo(), "档001");
}

TEST_P(CessionRecordTest, AValueItsColumnCannotTakeStoresNothingAndIsNamed) {
  data.insert("采矿转让登记", {{"申请序号", 3}, {"项目类型", 60}, {"矿山名称", "甲矿"}, {"转让价格", 5}});
  struct Case {
    int box;
    QString text;
    QString column;
  };
  // Each text is impossible for its column: words for a number, a date not in the calendar, half a
  // joined date, and 101 characters where the column takes fewer.
  const Case cases[] = {{cessionbox::kTransferPrice, "五万", "转让价格"},
                        {cessionbox::kFormerValidFrom, "2003/2/30", "原有效期起"},
                        {cessionbox::kSignYear, "2004", "主管签字时间"},  // a year alone is no date, nor a day alone
                        {cessionbox::kSignDay, "7", "主管签字时间"},
                        {cessionbox::kTransferor, QString(101, QChar(u'甲')), "转让申请人"}};
  for (const Case& c : cases) {
    Boxes in;
    registration::CessionRecord record(in.boxes);
    // A valid change goes along with the bad value. That 矿山名称 still reads 甲矿 afterwards shows that
    // no part of the row was written.
    in.set(cessionbox::kMineNameBox, "乙矿");
    in.set(c.box, c.text);
    const casestore::SaveOutcome saved = save(record, 3);
    const db::Record row = stored(3);
    EXPECT_EQ(saved.status, casestore::SaveStatus::Refused) << c.column.toStdString();
    EXPECT_TRUE(saved.columns.contains(c.column)) << saved.columns.join(",").toStdString();
    EXPECT_EQ(db::FieldText(row, "矿山名称"), "甲矿") << c.column.toStdString();
    EXPECT_DOUBLE_EQ(row.number("转让价格"), 5);
  }
}

TEST_P(CessionRecordTest, AQueryListedRowKeepsItsTypeAndAVanishedRowIsReported) {
  data.insert("采矿转让登记", {{"申请序号", 4}, {"项目类型", 1060}, {"矿山名称", "甲矿"}});
  Boxes in;
  registration::CessionRecord record(in.boxes);
  in.set(cessionbox::kMineNameBox, "甲矿");
  // With the query flag set the completed type 1060 survives the save; with it cleared, the same
  // save writes the pending type 60 again.
  record.setQueryFlag(true);
  ASSERT_TRUE(save(record, 4).ok());
  EXPECT_EQ(stored(4).number("项目类型"), 1060);
  record.setQueryFlag(false);
  ASSERT_TRUE(save(record, 4).ok());
  EXPECT_EQ(stored(4).number("项目类型"), 60);
  // A serial other than 0 that has no row is reported and not added, so the count stays at one.
  EXPECT_EQ(save(record, 9).status, casestore::SaveStatus::NotFound);
  EXPECT_EQ(data.count("采矿转让登记"), 1);
}

// Runs each TEST_P above once per engine, so an expectation must hold on both.
INSTANTIATE_TEST_SUITE_P(Engines, CessionRecordTest, bothEngines(), engineParamName);
