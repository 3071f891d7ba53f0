// The planning area: its record written and shown with the district gate, its checks, and the
// submission file, whose area and bounding box are stored at once so that the overlap check's box
// filter finds an imported area.
#include "common/core/cases/RecordStore.h"
#include "common/core/ui/MessageService.h"
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "support/Reads.h"
#include "veltrane/registration/pertect/PertectChecks.h"
#include "veltrane/registration/pertect/PertectFields.h"
#include "veltrane/registration/pertect/PertectRecord.h"
#include "veltrane/registration/pertect/PertectSubmit.h"

#include <QLineEdit>

namespace {

namespace pertectbox = registration::pertectbox;

// Takes a planning area into the table 国家规划区域 by two routes, the screen boxes and a submission
// file, and tries the number checks on plain texts without a database. The fixture hangs boxes and
// grid on a bare widget, and PertectRecord reads and fills them through PertectBoxes. The block
// here lists one ring of four corners, the same rectangle as the XY lines of the import test, so
// both routes must arrive at the same bounding box. Coordinates are packed degrees and minutes:
// 117.3000 is 117°30', stored as 117.5.
const QString kPertectAreaBlock =
    QStringLiteral("1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,0,0,规划区,1,");

class PertectAreaTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here
    // before going on.
    if (IsSkipped()) return;
    // The form is the parent of the boxes and deletes them.
    for (QWidget*& box : boxes.p1DATA) box = new QLineEdit(&form);
    boxes.grid = &grid;
  }
  db::Record row(qint32 serial) {
    const db::Recordset rows = readRows(data.conn().query("select * from 国家规划区域 where 申请序号=?", {serial}));
    // An unknown serial gives an empty record instead of an index past the end.
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }
  forms::SubmitOutcome read(const QStringList& body) {
    const QString path = data.folder().filePath(QStringLiteral("zTempz.txt"));
    // The blanks around [登记项目] are part of the input: the reader has to accept the heading with
    // them. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(TextFile::writeLines(path, QStringList{" [登记项目] ", "***国家矿区范围登记内容***"} + body).ok());
    return registration::readPertectFile(data.conn(), path, ui::askOver(nullptr));
  }

  // Declared before the grid, which is given its address, so the form is built first and destroyed
  // last.
  QWidget form;
  forms::CoordGridSlot grid{&form};
  registration::PertectBoxes boxes;
};

TEST_P(PertectAreaTest, AnAreaIsStoredWithItsExtentAndShownWithThreeDecimals) {
  for (const bool upgraded : {false, true}) {
    SCOPED_TRACE(upgraded);
    registration::PertectRecord record(boxes, upgraded);
    const QStringList texts = {"三江源", "自然保护区", "国函[2000]1号", "12.3456", "630000"};
    for (int i = 0; i < 5; ++i) forms::setBoxText(boxes.p1DATA[size_t(i)], texts.at(i));
    grid.setZB_String(kPertectAreaBlock);
    // The serial -1 asks for a new row; the serial given to it comes back in the outcome.
    const casestore::SaveOutcome saved =
        casestore::RecordStore(data.conn(), schema::kPlanningAreaTable).save(-1, record.Put_Rec());
    ASSERT_TRUE(saved.ok()) << saved.message().text.toStdString();
    const db::Record r = row(saved.serial);
    EXPECT_EQ(db::FieldText(r, "区域名称"), "三江源");
    // All four decimals are stored. The rounding to 12.346 happens only when the record is shown.
    EXPECT_DOUBLE_EQ(r.number("区域面积"), 12.3456);
    // The district box holds 630000 in both rounds, but the column is filled only with the
    // upgrade.
    EXPECT_EQ(r.isNull("所在行政区"), !upgraded);
    EXPECT_DOUBLE_EQ(r.number("东经起"), 117.5);  // decimal degrees of the packed 117.3000
    // 39.5400 is 39°54', and 54/60 makes 39.9.
    EXPECT_NEAR(r.number("北纬止"), 39.9, 1e-9);
    // Emptied first, so that the texts compared below come from the record and are not left over
    // from the typing.
    record.Clear_Text();
    EXPECT_EQ(forms::boxText(boxes.p1DATA[pertectbox::kName]), "");
    record.Show_Rec(r);
    EXPECT_EQ(forms::boxText(boxes.p1DATA[pertectbox::kArea]), "12.346");
    EXPECT_EQ(forms::boxText(boxes.p1DATA[pertectbox::kDistrict]), upgraded ? "630000" : "");
    EXPECT_EQ(grid.ZB_String(), kPertectAreaBlock);
  }
}

TEST_P(PertectAreaTest, AnImportedAreaHasItsAreaAndBoundingBox) {
  // The total of 5 counts the four corner lines and the 标高 line. No line gives an area, so the
  // reader has to work it out from the corners.
  const forms::SubmitOutcome done = read(
      {"区域名称=三江源", "区域类别=保护区", "***不读", "矿区范围拐点坐标与标高的总行数= 5", "XY001=1,117.3000,39.5400",
       "XY002=2,117.3100,39.5400", "XY003=3,117.3100,39.5300", "XY004=4,117.3000,39.5300", "XY005=标高,0,0,规划区,1"});
  ASSERT_EQ(done.status, forms::SubmitStatus::Added) << scripted.messages.texts().join('\n').toStdString();
  const db::Record r = row(done.serial);
  EXPECT_EQ(db::FieldText(r, "区域名称"), "三江源");
  // One minute each way at this latitude is about 1.42 km by 1.85 km, some 2.6 square kilometres.
  // The wide bounds leave the exact result of the calculation open.
  EXPECT_GT(r.number("区域面积"), 0.5);
  EXPECT_LT(r.number("区域面积"), 3.0);
  // The bounding box in decimal degrees of the packed corners, as a save from the screen writes it.
  EXPECT_NEAR(r.number("东经起"), 117.5, 1e-9);
  // The eastern corners lie at 117.3100, which is 117°31', one sixtieth of a degree further than
  // 117.5.
  EXPECT_NEAR(r.number("东经止"), 117.5 + 1 / 60.0, 1e-9);
  EXPECT_NEAR(r.number("北纬起"), 39 + 53 / 60.0, 1e-9);
  EXPECT_NEAR(r.number("北纬止"), 39.9, 1e-9);
  EXPECT_TRUE(r.isNull("所在行政区"));

  // With a total that is no number the corner line is not used, yet the row is still added, with
  // coordinates and area left null.
  const forms::SubmitOutcome noCount =
      read({"区域名称=无坐标", "矿区范围拐点坐标与标高的总行数= x", "XY001=1,117.3,39.54"});
  ASSERT_EQ(noCount.status, forms::SubmitStatus::Added);
  EXPECT_TRUE(row(noCount.serial).isNull("区域坐标"));
  EXPECT_TRUE(row(noCount.serial).isNull("区域面积"));
}

INSTANTIATE_TEST_SUITE_P(Engines, PertectAreaTest, bothEngines(), engineParamName);

TEST(PertectChecksTest, AreaAndDistrictMustBeNumbersOrEmpty) {
  struct Case {
    QString area, district, message;
  };
  // "12a" shows that a leading number is not enough: the whole text must be one. Empty boxes pass,
  // since neither value is required here.
  const Case cases[] = {{"", "", ""},
                        {"12.5", "630000", ""},
                        {"12a", "", "'矿区面积'栏必须填写数字!"},
                        {"", "青海", "[所在行政区]'栏必须填写数字!"}};
  for (const Case& c : cases) {
    registration::PertectTexts t;
    t.p1[pertectbox::kArea] = c.area;
    t.p1[pertectbox::kDistrict] = c.district;
    const registration::CheckOutcome outcome = registration::pertectchecks::Check01(t);
    // The failure is read only when the outcome is not ok; a pass is compared as an empty text.
    EXPECT_EQ(outcome.ok() ? QString() : outcome.failure->message.text, c.message);
  }
}

}  // namespace
