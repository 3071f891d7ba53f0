// The road of one case on each engine: an application read from its submission file, edited and
// saved, given a licence number, completed with its figure moved, then found by licence number and by
// the pinyin initials of its name.
#include "common/core/cases/RecordStore.h"
#include "tests/support/veltrane/NewRegBoxes.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "support/Reads.h"
#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/Completion.h"
#include "veltrane/registration/caselogic/ReviewPage.h"
#include "veltrane/registration/caselogic/SubmitReader.h"
#include "veltrane/registration/finder/FinderItems.h"
#include "veltrane/registration/licence/LicenceAllocation.h"
#include "veltrane/registration/licence/LicenceLookup.h"
#include "veltrane/registration/licence/LicenceWriter.h"
#include "veltrane/registration/newreg/ApplicationRecord.h"
#include "veltrane/shell/PendingLayer.h"

using namespace veltrane;

namespace {

namespace appbox = registration::appbox;
namespace approvalbox = registration::approvalbox;

// The case screen's boxes without a screen: show() fills them from a register row through record,
// the tests edit them through ui, and record.Put_Rec() gathers them into a draft to save or
// complete.
class NewRegRoadTest : public RegisterMapTest {
 protected:
  void SetUp() override {
    RegisterMapTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    QString error;
    ASSERT_TRUE(abit::Load_ABIT(&error)) << error.toStdString();
  }
  // Refills the boxes from the stored row, dropping whatever was typed but not saved. A failed
  // assertion leaves only this helper, and the test goes on with the boxes as they were.
  void show(qint32 serial) {
    const db::Recordset rows = readRows(data.conn().query("select * from 采矿申请登记 where 申请序号=?", {serial}));
    ASSERT_EQ(rows.rowCount(), 1);
    record.Show_Rec(rows.at(0));
  }

  forms::MapContext& map = maps.context;
  db::Connection& mapDb = maps.mapDb;
  NewRegBoxes ui;
  std::vector<glossary::MineralCode> minerals{{1, 10101, "金"}};
  // Built from ui.boxes and the address of minerals, so it must stay declared after both: members
  // are initialised in the order of their declaration.
  registration::ApplicationRecord record{ui.boxes, {&data.conn(), "CK2.0", true, &minerals}};
};

TEST_P(NewRegRoadTest, FromSubmissionFileToARegisteredRightFoundAgain) {
  // Takes the first number of the authority and year: 110000, then 05, then 1, then 0001. The
  // serial proposed in step 3 must therefore be 0002.
  data.addRight("采矿申请登记", 1, "1100000510001", 1010, "银河铁矿");
  // The file has no serial yet, so -1 is passed. ownName below passes the case's serial instead,
  // because by then the case's own row already holds the name.
  const auto nameTaken = [this](const QString& name) {
    return registration::appchecks::KSMC_Exist(data.conn(), name, -1);
  };

  // 1. The submission file becomes a pending application.
  const QString file = data.folder().filePath("zTempz.txt");
  ASSERT_TRUE(
      TextFile::writeLines(file, {"[登记项目]", "***Veltrane项目内容***", "采矿权人=华北矿业公司", "矿山名称=中江铜矿",
                                  "开采矿种=10101", "受理日期=2005-2-1", "矿区范围拐点坐标与标高的总行数= 5",
                                  "XY001=1,117.3000,39.5400", "XY002=2,117.3100,39.5400", "XY003=3,117.3100,39.5300",
                                  "XY004=4,117.3000,39.5300", "XY005=标高,850,600,1号矿体,1"})
          .ok());
  const forms::SubmitOutcome read =
      registration::Readfile(data.conn(), file, {"1000", nameTaken, QDate(2005, 2, 1), nullptr});
  ASSERT_EQ(read.status, forms::SubmitStatus::Added);
  // Draws the pending application on the map, so that the completion has a figure to move and the
  // later count of 0 in this layer proves something.
  ASSERT_TRUE(Map_CN_Database_SL(map, "采矿申请受理").ok);

  // 2. The clerk completes the review page and saves.
  show(read.serial);
  // Works on the corner and elevation rows that show() put into the grid. The XY005 row gives the
  // depths 850 and 600 expected below.
  const registration::reviewpage::AreaFigures figures =
      registration::reviewpage::computeAreaFigures(ui.grid->ZB_String(), "1000");  // 计 算
  ui.setP1(appbox::kArea, figures.area);
  ui.setP1(appbox::kUseFee, figures.fee);
  ui.setP1(appbox::kUpperDepth, figures.upper.value_or(""));
  ui.setP1(appbox::kLowerDepth, figures.lower.value_or(""));
  EXPECT_EQ(ui.p1(appbox::kUpperDepth), "850");
  EXPECT_EQ(ui.p1(appbox::kLowerDepth), "600");
  ui.setSP(approvalbox::kIssuer, "李四");
  ui.setSP(approvalbox::kValidPeriod, "5");
  ui.setSP(approvalbox::kIssueYear, "2005");
  ui.setSP(approvalbox::kIssueMonth, "3");
  ui.setSP(approvalbox::kIssueDay, "1");
  ui.setSP(approvalbox::kValidFrom, "2005/03/01");
  ui.setSP(approvalbox::kValidTo, "2010/03/01");
  const auto ownName = [&](const QString& name) {
    return readValue(registration::appchecks::KSMC_Exist(data.conn(), name, read.serial));
  };
  registration::ApplicationTexts texts = registration::newreg::textsOf(ui.boxes);
  // The time is passed in, one day after the issue date of 2005/3/1, so the outcome doesn't depend
  // on the day the test runs.
  ASSERT_TRUE(registration::appchecks::Check01(texts, ownName, QDateTime(QDate(2005, 3, 2), QTime(9, 0))).ok());
  ASSERT_TRUE(casestore::RecordStore(data.conn(), registration::ApplicationRecord::table())
                  .save(read.serial, record.Put_Rec())
                  .ok());

  // 3. A licence number for the authority and year, stored with the application.
  ASSERT_TRUE(registration::appchecks::qianfa_OK(texts).ok());
  const registration::licenceno::SerialProposal proposal =
      registration::licenceno::nextSerial(data.conn(), "110000", "05");
  EXPECT_EQ(proposal.serial, "0002");
  // Gives 1100000510002: the authority 110000, the year 05, the digit 1 and the proposed serial
  // 0002.
  const QString number = "11000005" + QStringLiteral("1") + proposal.serial;
  ASSERT_EQ(registration::licenceno::checkAccepted(data.conn(), "", number).status,
            registration::licenceno::AcceptStatus::Accepted);
  ASSERT_TRUE(registration::Save_XKZ(data.conn(), read.serial, number).ok());
  // Save_XKZ writes to the row and not to the boxes. The completion draft is gathered from the
  // boxes, so they are read again first.
  show(read.serial);
  EXPECT_EQ(ui.sp(approvalbox::kLicenceNo), number);

  // 4. The completion.
  texts = registration::newreg::textsOf(ui.boxes);
  ASSERT_TRUE(registration::appchecks::Check02(texts).ok())
      << registration::appchecks::Check02(texts).failure->message.text.toStdString();
  registration::PassingSpatialChecks checks;
  // The finish window is replaced by a function that answers true, so that the run needs nobody at
  // the screen.
  registration::CompletionRun run{data.conn(), &map, checks, data.folder().filePath("VOR.LOG"),
                                  registration::withFinishWindow(ui::askOver(nullptr), [] { return true; })};
  casestore::CaseDraft completing = record.Put_Rec();
  ASSERT_EQ(
      registration::completeNewRegistration(run, completing, read.serial, number, ui.p1(appbox::kMineName)).status,
      forms::CompletionStatus::Completed);
  // The right added at the start and the case just completed.
  EXPECT_EQ(data.count("采矿申请登记", "项目类型 = 1010"), 2);
  EXPECT_EQ(readValue(mapDb.scalar("select count(*) from 采矿申请受理")).toInt(), 0);
  // One figure against two register rows: the right added at the start was never drawn, so this is
  // the completed case's.
  EXPECT_EQ(readValue(mapDb.scalar("select count(*) from 采矿申请登记")).toInt(), 1);
  EXPECT_EQ(TextFile::readLines(data.folder().filePath("VOR.LOG")).lines.filter("【中江铜矿】新立登记办理完成!").size(),
            1);

  // Found again by licence number and by initials.
  EXPECT_TRUE(readValue(registration::licenceno::registeredExists(data.conn(), number)));
  EXPECT_TRUE(readValue(registration::licenceno::pickerLines(data.conn(), false)).contains(number + "   中江铜矿"));
  registration::FinderItems items;
  items.load({"银河铁矿", "中江铜矿"});
  ASSERT_EQ(items.find("zjt").size(), 1);
  // Positions count from 0 in the order loaded, so 中江铜矿 is 1. Its initials are z, j, t, k, which
  // shows that the first three are enough to find it.
  EXPECT_EQ(items.at(items.find("zjt").first()).position, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, NewRegRoadTest, bothEngines(), engineParamName);

}  // namespace
