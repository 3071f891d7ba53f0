// The transfer approval letter's draft: a new letter composed from the transfer row, the stored letter
// found again by case and type, and the other screens' letters of the same case left alone.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "veltrane/documents/TransferLetter.h"

namespace {

// Builds letter drafts from rows inserted into a test register and compares their texts. The tests
// go through transferLetterDraft, which gets the case number, a licence and the day. With no
// stored letter the draft is composed from the transfer row; with stored ones the matching
// letter's own texts come back. Every test runs once per database engine.
class TransferLetterTest : public testworld::RegisterTest {};

}  // namespace

TEST_P(TransferLetterTest, ANewLetterIsComposedFromTheTransfer) {
  data.insert("采矿转让登记", {{"申请序号", 5},
                               {"项目类型", 60},
                               {"转让申请人", "华北矿业公司"},
                               {"矿山名称", "金山金矿"},
                               {"审批文号", "Ostrovar矿转字(2005)第 7 号"}});
  // The day is passed in rather than read from the clock, so the letter's date can be compared
  // with a fixed text.
  const QDate today(2005, 6, 1);
  const auto read = documents::transferLetterDraft(data.conn(), 5, "4200000110001", today);
  ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
  const documents::DocumentDraft& draft = *read;
  EXPECT_EQ(draft.texts.number, "Ostrovar矿转字(2005)第 7 号");
  // The inserted row names no receiving party, and the body shows a run of underscores after 转让给.
  EXPECT_TRUE(
      draft.texts.body.startsWith("华北矿业公司：\r\n    你单位报来的金山金矿采矿权转让给_________________申请资料"));
  EXPECT_TRUE(draft.texts.body.contains("《探矿权采矿权转让管理办法》"));
  EXPECT_EQ(draft.texts.date, "2005年6月1日");
  EXPECT_EQ(draft.texts.copyTo, "抄送：***省国土资源厅");
  EXPECT_TRUE(draft.drafter.isEmpty());
  EXPECT_EQ(draft.sqxh, 5);
  EXPECT_EQ(draft.licence, "4200000110001");
}

TEST_P(TransferLetterTest, TheStoredLetterOfTheCaseIsOpenedAgain) {
  data.insert("采矿转让登记", {{"申请序号", 5}, {"项目类型", 60}, {"矿山名称", "金山金矿"}});
  // This letter shares case 5 and the 公文类别 with the next one; only 项目类型, 20 against 60, keeps it
  // from being opened.
  data.insert("发文记录",
              {{"序号", 1}, {"申请序号", 5}, {"项目类型", 20}, {"公文类别", "采矿权转让批复"}, {"正文", "变更的信"}});
  data.insert("发文记录", {{"序号", 2},
                           {"申请序号", 5},
                           {"项目类型", 60},
                           {"公文类别", "采矿权转让批复"},
                           {"文号", "转字1号"},
                           {"正文", "已存的信"},
                           {"拟稿", "赵六"}});
  const auto read = documents::transferLetterDraft(data.conn(), 5, "", QDate(2005, 6, 1));
  ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
  const documents::DocumentDraft& draft = *read;
  EXPECT_EQ(draft.texts.body, "已存的信");
  EXPECT_EQ(draft.texts.number, "转字1号");
  EXPECT_EQ(draft.drafter, "赵六");
}

INSTANTIATE_TEST_SUITE_P(Engines, TransferLetterTest, bothEngines(), engineParamName);
