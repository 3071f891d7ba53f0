// The delineation approval letter: the values taken from the screen with their blanks, the joined
// lines, the default letter with its gaps, and a stored letter that replaces it for good.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "veltrane/documents/DocumentStore.h"
#include "veltrane/registration/prearea/PreAreaFields.h"
#include "veltrane/registration/prearea/PreAreaLetter.h"

namespace {

namespace preareabox = registration::preareabox;

// Follows the letter from box texts to the stored document. set_data turns the texts and the
// packed coordinates into numbered values, zoneLetterBody sets these into fixed lines, and Make_PF
// returns either that default or the letter saved for the case. Join_Lines serves reserves typed
// over several lines: "a\r\nb\r\nc" becomes "abc", but a text that begins with a line break comes
// back whole, later breaks included. Only the stored letter needs a database.
TEST(PreAreaLetterTest, JoinLinesRemovesLineBreaksUnlessTheTextBeginsWithOne) {
  const std::pair<QString, QString> cases[] = {{"一百\r\n万吨", "一百万吨"},
                                               {"a\r\nb\r\nc", "abc"},
                                               {"\r\n开头\r\n不动", "\r\n开头\r\n不动"},
                                               {"无换行", "无换行"},
                                               {"", ""}};
  for (const auto& [text, joined] : cases) EXPECT_EQ(registration::Join_Lines(text), joined) << text.toStdString();
}

TEST(PreAreaLetterTest, EmptyBoxesLeaveGapsAndTheEndComesFromThisCaseOnly) {
  // Coordinates that cannot be read count as no corners, which gives the "0" below instead of a
  // failure.
  const registration::ZoneLetterData empty = registration::set_data(registration::PreAreaTexts{}, "garbage");
  // An empty box leaves a run of blanks whose width depends on the value, so the printed letter
  // has room to write in.
  EXPECT_EQ(empty[0], "    ");
  EXPECT_EQ(empty[1], "      ");
  EXPECT_EQ(empty[5], "      ");  // never an earlier case's date
  EXPECT_EQ(empty[6], "0");
  EXPECT_EQ(empty[7], "   ");
  EXPECT_EQ(empty[9], "    ");
  const QStringList lines = registration::zoneLetterBody(empty).split("\r\n");
  ASSERT_EQ(lines.size(), 8);  // six lines, the empty one, and nothing after the last CR LF
  EXPECT_EQ(lines[0], "    ：");
  EXPECT_TRUE(
      lines[2].contains("开采深度由   米至   米标高。矿区面积约    平方公里，地质储量      ，可采储量      ，"));
  EXPECT_TRUE(lines[2].contains("预计服务年限  年。"));
  EXPECT_EQ(lines[6], "附件：划定矿区范围坐标表");
  EXPECT_TRUE(lines[5].isEmpty());

  registration::PreAreaTexts t;
  t.sp[preareabox::kReviewApplicant] = "华北矿业公司";
  // The break inside the text has to be gone in the letter, where the reserves stand in the middle
  // of a sentence.
  t.p1[preareabox::kGeologicalReserves] = "一百\r\n万吨";
  t.p1[preareabox::kPeriod] = "2";
  // The letter names only year and month, so the day 31 does not appear in it.
  t.p1[preareabox::kValidTo] = "2006/08/31";
  const QString twoBlocks =
      "2,4,1,117.30,39.54,2,117.31,39.54,3,117.31,39.53,4,117.30,39.53,850,600,甲,1,"
      "5,1,117.40,39.54,2,117.41,39.54,3,117.41,39.53,4,117.40,39.53,5,117.40,39.535,800,500,乙,1,";
  const registration::ZoneLetterData filled = registration::set_data(t, twoBlocks);
  // Corners are added up over both blocks, 4 + 5; the depth entry that closes a block is not
  // counted.
  EXPECT_EQ(filled[6], "9");
  const QString body = registration::zoneLetterBody(filled);
  EXPECT_TRUE(body.startsWith("华北矿业公司："));
  EXPECT_TRUE(body.contains("地质储量一百万吨，"));
  EXPECT_TRUE(body.contains("预留期限为2年"));
  EXPECT_TRUE(body.contains("并于2006年8月底前持Veltrane申请资料"));
}

class PreAreaStoredLetterTest : public testworld::RegisterTest {};

TEST_P(PreAreaStoredLetterTest, TheDefaultLetterUntilOneIsSaved) {
  registration::ZoneLetterData values = registration::set_data(registration::PreAreaTexts{}, "");
  registration::ZoneLetter letter =
      registration::Make_PF(data.conn(), 7, "国土资划", "2005-3-1", values, QDate(2005, 6, 1));
  ASSERT_FALSE(letter.failed);
  EXPECT_FALSE(letter.stored);
  // The number is the prefix, the year of the issue date and 0000, which the clerk replaces. An
  // empty prefix leaves just [2005]0000号, as tested below.
  EXPECT_EQ(letter.draft.texts.number, "国土资划[2005]0000号");
  EXPECT_EQ(letter.draft.texts.copyTo, "抄送：");
  EXPECT_EQ(letter.draft.texts.date, "2005年3月1日");
  EXPECT_EQ(letter.draft.texts.body, registration::zoneLetterBody(values));
  // "2005--1" lacks its month, so the whole date falls back to the day passed in last, and the
  // year is not combined with it.
  EXPECT_EQ(registration::Make_PF(data.conn(), 7, "", "2005--1", values, QDate(2005, 6, 1)).draft.texts.date,
            "2005年6月1日");
  EXPECT_EQ(registration::Make_PF(data.conn(), 7, "", "", values, QDate(2005, 6, 1)).draft.texts.number,
            "[2005]0000号");

  // The clerk saves the letter in the editor: from then on it is the stored one.
  letter.draft.texts.number = "国土资划[2005]12号";
  letter.draft.texts.body = "正文";
  letter.draft.drafter = "拟稿人";
  // The draft that Make_PF returned is saved as it is, so it already carries what ties it to case
  // 7.
  ASSERT_TRUE(documents::saveDocument(data.conn(), letter.draft).ok);
  // The same arguments as in the first call, so only the saved letter can explain the different
  // result.
  const registration::ZoneLetter stored =
      registration::Make_PF(data.conn(), 7, "国土资划", "2005-3-1", values, QDate(2005, 6, 1));
  EXPECT_TRUE(stored.stored);
  EXPECT_EQ(stored.draft.texts.number, "国土资划[2005]12号");
  EXPECT_EQ(stored.draft.texts.body, "正文");
  EXPECT_EQ(stored.draft.drafter, "拟稿人");
  // Another case still gets its default letter.
  EXPECT_FALSE(registration::Make_PF(data.conn(), 8, "", "", values, QDate(2005, 6, 1)).stored);
}

// The letter's text functions above need no engine and stay outside this suite.
INSTANTIATE_TEST_SUITE_P(Engines, PreAreaStoredLetterTest, bothEngines(), engineParamName);

}  // namespace
