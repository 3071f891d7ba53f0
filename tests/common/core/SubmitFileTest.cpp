// The submission-file check and the coordinate-line reader, on GBK files with CR LF line ends.
#include "common/core/helpers/SubmitFile.h"
#include "common/core/text/TextFile.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// The check trims blanks around this first line, as the first case below shows, but takes the kind
// header after it only exactly: one trailing blank there is refused.
const QString kHeader = "[登记项目]";
const QString kKind = "***Veltrane项目内容***";
// The number after this key says how many of the following lines belong to the coordinates, a line
// that is no coordinate line included.
const QString kCount = "矿区范围拐点坐标与标高的总行数";

struct SubmitFileCheckCase {
  const char* name;
  QStringList lines;
  const char* message;  // "" when the file passes
};

// The refusal text tells which step failed: the first line, the kind header, the count's number or
// the lines the count covers. A file with two counts has each block checked on its own, so a new
// case needs the message of the first step it fails.
TEST(SubmitFile, CheckSubmitFile) {
  const SubmitFileCheckCase cases[] = {
      {"blanks around the first line", {"  [登记项目]  ", kKind, "矿区名称=金山铁矿"}, ""},
      {"another kind header", {kHeader, "***国家矿区范围登记内容***"}, ""},
      {"no count key", {kHeader, kKind, "矿区名称=金山铁矿", "***续行***", "无等号的行"}, ""},
      {"count 0", {kHeader, kKind, kCount + "=0", "矿区名称=a"}, ""},
      {"count with blanks", {kHeader, kKind, kCount + "=  2 ", "XY001=1,117.3,39.5", "XY002=标高,850,600,,"}, ""},
      {"two count keys", {kHeader, kKind, kCount + "=1", "XY001=标高,1,2,,", kCount + "=1", "XY001=标高,1,2,,"}, ""},
      {"empty file", {}, "该文件格式不符合采矿权报盘文件!"},
      {"wrong first line", {"[登记]", kKind}, "该文件格式不符合采矿权报盘文件!"},
      {"only the first line", {kHeader}, "该文件格式不符合采矿权报盘文件格式!"},
      {"kind header with a trailing blank", {kHeader, kKind + " "}, "该文件格式不符合采矿权报盘文件格式!"},
      {"unknown kind", {kHeader, "***探矿权项目内容***"}, "该文件格式不符合采矿权报盘文件格式!"},
      {"count not numeric", {kHeader, kKind, kCount + "=12个", "XY001=1,1,1"}, "有非法数据存在!"},
      {"count empty", {kHeader, kKind, kCount + "="}, "有非法数据存在!"},
      {"count negative", {kHeader, kKind, kCount + "=-2"}, "有非法数据存在!"},
      {"count beyond 16 bits", {kHeader, kKind, kCount + "=40000"}, "有非法数据存在!"},
      {"lower-case xy", {kHeader, kKind, kCount + "=2", "XY001=1,1,1", "xy002=标高,1,2,,"}, "坐标数据标识有错!"},
      {"too few coordinate lines",
       {kHeader, kKind, kCount + "=3", "XY001=1,1,1", "XY002=标高,1,2,,"},
       "坐标数据标识有错!"},
  };
  QTemporaryDir dir;
  // A new guard for each case starts with no messages, so the count of one below belongs to this
  // case alone.
  for (const SubmitFileCheckCase& c : cases) {
    ScriptedMessages::Guard guard;
    // One path serves all cases, so each write has to replace the lines of the case before; the
    // empty file comes after a file that passes and would pass too if they stayed.
    const QString path = dir.filePath("zTempz.txt");
    ASSERT_TRUE(TextFile::writeLines(path, c.lines).ok());
    const bool passes = ui::passes(nullptr, files::CheckSubmitFile(path));
    EXPECT_EQ(passes, QString(c.message).isEmpty()) << c.name;
    if (passes) {
      EXPECT_TRUE(guard.messages.shown.isEmpty()) << c.name;
    } else {
      // Exactly one message: the check ends at its first refusal.
      ASSERT_EQ(guard.messages.shown.size(), 1) << c.name;
      EXPECT_EQ(guard.messages.shown[0].text, QString(c.message)) << c.name;
      EXPECT_EQ(guard.messages.shown[0].icon, ui::MsgIcon::Warning) << c.name;
      EXPECT_EQ(guard.messages.shown[0].title, "") << c.name;
    }
  }
}

// A file that can't be read gets a message of its own, apart from the two about the format.
TEST(SubmitFile, MissingFileIsAReadError) {
  ScriptedMessages::Guard guard;
  QTemporaryDir dir;
  EXPECT_FALSE(ui::passes(nullptr, files::CheckSubmitFile(dir.filePath("missing.txt"))));
  EXPECT_EQ(guard.messages.texts(), QStringList{"磁盘读取出错！请检查文件是否存在。"});
}

// Reads a whole submission file as a screen does: check, then find the count key and read the lines.
TEST(SubmitFile, FixtureReadsIntoAnAreaCoordinateString) {
  ScriptedMessages::Guard guard;
  const QString path = TempProgramFolder::fixturesFolder() + "/helpers/submit_new.txt";
  // The check's result is true when it holds a refusal, so false means that the file passes.
  ASSERT_FALSE(files::CheckSubmitFile(path));
  const QStringList lines = TextFile::readLines(path).lines;
  qsizetype position = lines.indexOf(kCount + "=7");
  ASSERT_GE(position, 0);
  // The reader starts at the line it is given, so the count line itself has to be stepped over
  // first.
  ++position;
  // Two areas: 3 points and a block end with 850,600,1号,1, then 2 points and a block end with
  // 800,500 and two empty values. That is 3 + 1 + 2 + 1 = 7 lines, the count of the file.
  EXPECT_EQ(files::ReadCoordLines(lines, position, 7).value,
            "2,3,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,850,600,1号,1,"
            "2,1,117.4000,39.5000,2,117.4100,39.5000,800,500,,,");
  EXPECT_EQ(lines.at(position), "开采方式=露天开采");  // the caller goes on after the coordinate lines
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

struct SubmitFileReadCase {
  const char* name;
  QStringList lines;
  const char* expected;  // "" when refused with "坐标数据格式错!"
};

// The value starts with the number of areas, each with its number of points, the points and four
// block values. A block end with 850 alone is filled up to "850,,,,"; points that no block end
// closes refuse the whole text.
TEST(SubmitFile, ReadCoordLines) {
  const SubmitFileReadCase cases[] = {
      {"a line without comma is skipped",
       {"XY001=1,1,1", "XY002=2,2,2", "XY003=5", "XY004=3,3,3", "XY005=标高,850,600,a,1"},
       "1,3,1,1,1,2,2,2,3,3,3,850,600,a,1,"},
      {"block end with one value", {"XY001=1,1,1", "XY002=标高,850"}, "1,1,1,1,1,850,,,,"},
      {"blanks around key and value", {"  XY001 = 1,1,1 ", "XY002= 标高 ,850,600,,"}, "1,1,1,1,1,850,600,,,"},
      {"no lines", {}, "0,"},
      {"points after the last block end", {"XY001=1,1,1", "XY002=标高,850,600,,", "XY003=1,2,2"}, ""},
      {"points without any block end", {"XY001=1,1,1", "XY002=2,2,2"}, ""},
      {"five block values", {"XY001=1,1,1", "XY002=标高,850,600,a,1,9"}, ""},
      {"point with two values", {"XY001=1,117.3", "XY002=标高,850,600,,"}, ""},
      {"point with four values", {"XY001=1,117.3,39.5,7", "XY002=标高,850,600,,"}, ""},
      {"no key", {"1,1,1", "XY002=标高,850,600,,"}, ""},
      {"key not XY", {"AB001=1,1,1", "XY002=标高,850,600,,"}, ""},
  };
  for (const SubmitFileReadCase& c : cases) {
    ScriptedMessages::Guard guard;
    qsizetype position = 0;
    // The count is the number of lines, so the reader has to go through all of them.
    const QString result = ui::shownValue(nullptr, files::ReadCoordLines(c.lines, position, int(c.lines.size())));
    EXPECT_EQ(result, QString(c.expected)) << c.name;
    // Empty can only mean refused: even no lines at all give "0,".
    if (result.isEmpty()) {
      ASSERT_EQ(guard.messages.shown.size(), 1) << c.name;
      EXPECT_EQ(guard.messages.shown[0].text, "坐标数据格式错!");
      EXPECT_EQ(guard.messages.shown[0].title, "提示");
    } else {
      EXPECT_TRUE(guard.messages.shown.isEmpty()) << c.name;
      // A skipped line, such as the one without a comma, still counts as read.
      EXPECT_EQ(position, c.lines.size()) << c.name;
    }
  }
}

TEST(SubmitFile, ReadCoordLinesRefusesAFileThatEndsEarly) {
  ScriptedMessages::Guard guard;
  const QStringList lines{"XY001=1,1,1", "XY002=标高,850,600,,"};
  qsizetype position = 0;
  // The two lines alone make a complete area; it is the count of 3 that refuses them, and the
  // reader must not go past the end of the list to look for the third.
  EXPECT_EQ(ui::shownValue(nullptr, files::ReadCoordLines(lines, position, 3)), "");
  EXPECT_EQ(guard.messages.texts(), QStringList{"坐标数据格式错!"});
}

}  // namespace
