// The change application: its submission file, the lookup of the registered right and the change flags.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "support/Reads.h"
#include "veltrane/registration/caselogic/OpenedRights.h"
#include "veltrane/registration/caselogic/RightLookup.h"
#include "veltrane/registration/casescreen/RewriteRecord.h"
#include "veltrane/registration/update/ChangeSubmit.h"
#include "veltrane/registration/update/UpdateFields.h"

namespace {

namespace approvalbox = registration::approvalbox;
namespace updatebox = registration::updatebox;

// Follows a change application from its submission file to the stored row, and then the registered
// right it refers to. readChangeFile turns the written lines into a row of 采矿变更登记, using the fee
// rate and the day held in the shared context. The lookup tests place rights in the register or
// the archive and ask rightlookup where a number is found. OpenedRights remembers the first
// sighting, so that a later lookup can be compared with it.
class ChangeCaseTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    context.useFeeRate = "1000";
    // A fixed day, which the import test expects as the acceptance date whatever date the file
    // gives.
    context.today = QDate(2005, 6, 1);
  }
  QString write(const QStringList& lines) {
    // Each call writes the same name, so a test that needs two files at once would need a second
    // path.
    const QString path = data.folder().filePath(QStringLiteral("zTempz.txt"));
    EXPECT_TRUE(TextFile::writeLines(path, lines).ok());
    return path;
  }
  db::Record stored(qint32 serial) {
    const db::Recordset rows = readRows(data.conn().query("select * from 采矿变更登记 where 申请序号=?", {serial}));
    // Not fatal, so a missing row is reported here and the caller goes on with an empty Record.
    EXPECT_EQ(rows.rowCount(), 1);
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }

  registration::ChangeSubmitContext context;
};

TEST_P(ChangeCaseTest, AChangeFileBecomesAPendingChange) {
  const QString path =
      write({"[登记项目]", " ***采矿变更登记项目内容*** ", "采矿权人=华北矿业公司",
             "地址=", "原采矿许可证证号=1100000510001(分立)", "变更内容及原因=扩大矿区范围", "***增加开采矿种",
             "开采矿种=12345铁矿", "经济类型=国有", "开采深度上限=abc", "受理日期=2001/01/01",
             "矿区范围拐点坐标与标高的总行数= 5", "XY001=1,117.3000,39.5400", "XY002=2,117.3100,39.5400",
             "XY003=3,117.3100,39.5300", "XY004=4,117.3000,39.5300", "XY005=标高,850,600,1号矿体,1"});
  const forms::SubmitOutcome read = registration::readChangeFile(data.conn(), path, context);
  ASSERT_EQ(read.status, forms::SubmitStatus::Added);
  const db::Record row = stored(read.serial);
  EXPECT_EQ(db::FieldText(row, "申请人"), "华北矿业公司");
  // The key is in the file with nothing after the equals sign, which is stored as Null and not as
  // an empty text.
  EXPECT_TRUE(row.isNull("地址"));
  // The mark (分立) is taken off, so the column holds the bare number.
  EXPECT_EQ(db::FieldText(row, "原许可证号"), "1100000510001");
  EXPECT_EQ(db::FieldText(row, "变更原因"), "扩大矿区范围\r\n增加开采矿种");
  EXPECT_EQ(row.number("开采主矿种"), 12345);
  EXPECT_TRUE(row.isNull("经济类型"));
  // A depth that is no number is dropped, and the rest of the file is still taken.
  EXPECT_TRUE(row.isNull("采深上限"));
  EXPECT_EQ(row.date("受理日期"), QDate(2005, 6, 1));  // the reader takes no approval keys
  EXPECT_EQ(row.number("项目类型"), 20);
  // The file has no area line, so the value is worked out from the corner points.
  EXPECT_GT(row.number("矿区面积"), 0);
  EXPECT_FALSE(db::FieldText(row, "区域坐标").isEmpty());
}

TEST_P(ChangeCaseTest, HeadersOfOtherKindsAreRefused) {
  const QString path = write({"[登记项目]", "***采矿延续登记项目内容***", "采矿权人=甲"});
  EXPECT_EQ(registration::readChangeFile(data.conn(), path, context).status, forms::SubmitStatus::WrongKind);
  EXPECT_EQ(data.count(schema::kChangeTable), 0);
}

TEST_P(ChangeCaseTest, TheRightIsFoundRegisteredOrArchived) {
  data.addRight("采矿申请登记", 4, "1100000510001", 1010, "甲矿");
  data.addRight("采矿申请登记", 5, "1100000510002", 10, "乙矿");  // pending: not registered
  // The same number as the pending case above, so a lookup has to pass over the register row and
  // go on to the archive.
  data.addRight("项目档案", 6, "1100000510002", 1010, "乙矿");
  struct Case {
    QString number;
    registration::FoundRight::Source source;
    bool question;
  };
  // The split question arises for a bare number found only in the archive. With (分立) attached the
  // answer is already given, so the same archived right is found without a question. The last
  // number contains quotes and matches nothing, which shows it is compared as plain text.
  const Case cases[] = {{"1100000510001", registration::FoundRight::Register, false},
                        {"1100000510002", registration::FoundRight::Archive, true},
                        {"1100000510002(分立)", registration::FoundRight::Archive, false},
                        {"1100000510003", registration::FoundRight::None, false},
                        {"x' or '1'='1", registration::FoundRight::None, false}};
  for (const Case& c : cases) {
    const registration::FoundRight right = readValue(registration::rightlookup::find(data.conn(), c.number));
    EXPECT_EQ(right.source, c.source) << c.number.toStdString();
    EXPECT_EQ(right.splitQuestion, c.question) << c.number.toStdString();
  }
}

// A screen notes the right as it first saw it: a right seen registered stays expected there, so that its
// later move by another clerk reads as handled meanwhile, never as a split; a split the clerk chose holds.
TEST_P(ChangeCaseTest, ARightSeenRegisteredStaysExpectedThereUntilTheClerkChoosesOtherwise) {
  using registration::FoundRight;
  namespace lookup = registration::rightlookup;
  data.addRight("采矿申请登记", 4, "1100000510001", 1010, "甲矿");
  data.addRight("项目档案", 6, "1100000510002", 1010, "乙矿");
  registration::OpenedRights opened;
  // Noted with spaces around it and looked up below without them: the number is trimmed before it
  // is used as a key.
  opened.noteRegistered(data.conn(), " 1100000510001 ");
  opened.noteRegistered(data.conn(), "1100000510002");        // archived only: nothing noted
  // This comes after the plain number was noted, and the checks below show that it leaves that
  // entry as it was.
  opened.noteRegistered(data.conn(), "1100000510001(分立)");  // a split picked: never the registered row
  EXPECT_EQ(opened.opened("1100000510001").source, FoundRight::Register);
  EXPECT_EQ(opened.opened("1100000510001").serial, 4);
  // None stands for a number that was not noted, which is not the same as a right that does not
  // exist: this one is in the archive.
  EXPECT_EQ(opened.opened("1100000510002").source, FoundRight::None);

  // Another clerk archives the right: seeing it again changes nothing, and it has moved.
  ASSERT_TRUE(data.conn().execute("insert into 项目档案 select * from 采矿申请登记 where 申请序号=4").ok);
  // The copy into the archive has to come first, because it selects the very row deleted here.
  ASSERT_TRUE(data.conn().execute("delete from 采矿申请登记 where 申请序号=4").ok);
  // The first sighting holds: the entry still says Register although the right is now in the
  // archive, and that difference is what movedSinceOpened reports.
  opened.noteRegistered(data.conn(), "1100000510001");
  const lookup::RightRow now = lookup::rowOf(readValue(lookup::find(data.conn(), "1100000510001")));
  EXPECT_EQ(now.source, FoundRight::Archive);
  EXPECT_TRUE(lookup::movedSinceOpened(opened.opened("1100000510001"), now));
  // An entry with source None has nothing to compare with, so whatever is found now does not count
  // as moved.
  EXPECT_FALSE(lookup::movedSinceOpened(opened.opened("1100000510002"), now));  // not noted: taken as found

  // The clerk answers the split question for the archived right: the case acts on it.
  opened.choose("1100000510001", now);
  // choose() replaces the noted sighting with the archive row, so the same row no longer differs
  // from it.
  EXPECT_FALSE(lookup::movedSinceOpened(opened.opened("1100000510001"), now));
  opened.forget("1100000510001");
  EXPECT_EQ(opened.opened("1100000510001").source, FoundRight::None);
}

INSTANTIATE_TEST_SUITE_P(Engines, ChangeCaseTest, bothEngines(), engineParamName);

TEST(ChangeFlagsTest, FlagsAndTicksRoundTrip) {
  // One character per tick in the same order, 1 for ticked: the first and fourth ticks give 10010.
  EXPECT_EQ(registration::RewriteRecord::changeFlags({true, false, false, true, false}), "10010");
  const std::array<bool, 5> ticks = registration::RewriteRecord::ticksOf("10001");
  EXPECT_TRUE(ticks[0] && ticks[4] && !ticks[1] && !ticks[2] && !ticks[3]);
  EXPECT_FALSE(registration::RewriteRecord::ticksOf("1")[1]);  // missing characters stay unticked
}

TEST(UpdateFieldsTest, TheTableNamesTheChangeColumnsAndKeys) {
  const forms::FieldTable& fields = registration::updateFields();
  EXPECT_EQ(fields.table(), schema::kChangeTable);
  EXPECT_EQ(fields.bySubmitKey("原采矿许可证证号")->column, "原许可证号");
  EXPECT_EQ(fields.bySubmitKey("变更内容及原因")->submitForm, forms::SubmitForm::MultiLine);
  // The column has a box on the approval page, as the last check shows, but no submit key; a 受理日期
  // line in a change file is therefore passed over.
  EXPECT_EQ(fields.bySubmitKey("受理日期"), nullptr);
  EXPECT_EQ(fields.toolTip(registration::kBgArray, updatebox::kUpperDepth), "开采深度起");
  EXPECT_EQ(fields.find("SPdata", approvalbox::kRechecker)->column, "复核");  // the box captioned 审核 holds 复核
  EXPECT_EQ(fields.find("SPdata", approvalbox::kAcceptanceDate)->page, registration::kUpdateApproval);
}

}  // namespace
