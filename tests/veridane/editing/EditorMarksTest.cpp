// What the record editors make of a check result: the error-list lines and their index, the level
// colours and words, which captions an error names, the project kind and the page an error opens.
#include "veridane/editing/EditorMarks.h"

#include <gtest/gtest.h>

using namespace veridane;

using namespace editing;

namespace {

// Fills just the four members the tests below depend on. Code and field go through fromUtf8
// because the field names are Chinese literals.
ErrDesc entry(const char* code, const char* field, qint16 errClass, qint16 errType = 1) {
  ErrDesc e;
  e.code = QString::fromUtf8(code);
  e.field = QString::fromUtf8(field);
  e.errClass = errClass;
  e.errType = errType;
  return e;
}

// The index travels inside the line's own text, pushed far right by at least 100 blanks, and is
// read back from there. A number after a single blank is not taken for an index and gives -1.
TEST(EditorMarksTest, ErrorListLineCarriesItsCatalogueIndexAfterTheBlanks) {
  const QString line = errorListLine(entry("0204", "许可证号", 1), 37);
  EXPECT_TRUE(line.startsWith(QStringLiteral("许可证号[0204]") + QString(100, u' ')));
  EXPECT_EQ(errorIndexOfLine(line), 37);
  EXPECT_EQ(errorIndexOfLine(QStringLiteral("许可证号[0204] 37")), -1);
}

TEST(EditorMarksTest, LevelsHaveTheirColourAndWord) {
  EXPECT_EQ(levelColour(1), QColor(255, 0, 0));
  EXPECT_EQ(levelColour(2), QColor(192, 0, 192));
  EXPECT_EQ(levelColour(3), QColor(0, 0, 255));
  // A level without a colour yields an invalid QColor, so test isValid() before painting with it.
  EXPECT_FALSE(levelColour(4).isValid());
  EXPECT_EQ(levelWord(1), "错误");
  EXPECT_EQ(levelWord(2), "警告");
  EXPECT_EQ(levelWord(0), "提示");
  EXPECT_EQ(levelWord(3), "提示");
}

// A tool tip may list several names separated by "、", and the field must equal a whole one: "有效期起"
// is found in the list of three, but "许可证号" is not found in "原许可证号". An empty field matches even a
// caption with a name.
TEST(EditorMarksTest, CaptionsNamedByAnError) {
  struct Case {
    const char* toolTip;
    const char* field;
    bool names;
  } cases[] = {{"有效期限、有效期起、有效期止", "有效期起", true},
               {"许可证号", "许可证号", true},
               {"原许可证号", "许可证号", false},
               {"勘查许可证号", "许可证号", false},
               {"矿山名称", "", true},
               {"电话", "地址", false}};
  for (const Case& c : cases)
    EXPECT_EQ(captionNames(QString::fromUtf8(c.toolTip), QString::fromUtf8(c.field)), c.names) << c.toolTip;
}

// Types outside the four known kinds, and an empty one, give 0. The short "20" gives the same kind
// as "1020".
TEST(EditorMarksTest, ProjectKindFromTheProjectType) {
  struct Case {
    const char* type;
    int kind;
  } cases[] = {{"1010", 1}, {"1020", 2}, {"20", 2}, {"1030", 3}, {"1040", 4}, {"1050", 0}, {"1090", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(projectKind(QString::fromUtf8(c.type)), c.kind) << c.type;
}

// The class alone does not settle the page: of the three entries with class 3, "1201" opens page 3
// and the other two open page 4. An entry that belongs to no page gives -1, which must not be used
// as a tab index.
TEST(EditorMarksTest, AChosenErrorOpensItsPage) {
  struct Case {
    ErrDesc e;
    int tab;
  } cases[] = {
      {entry("0301", "矿山名称", 1), 0},   {entry("0901", "总储量", 6), 1},   {entry("0105", "项目档案号", 2), 2},
      {entry("3502", "原许可证号", 5), 1}, {entry("1201", "采深上限", 3), 3}, {entry("1008", "区域坐标", 3), 4},
      {entry("1608", "东经起", 3), 4},     {entry("0204", "许可证号", 4), 2}, {entry("9999", "x", 9), -1}};
  for (const Case& c : cases) EXPECT_EQ(modifyTabForError(c.e), c.tab) << c.e.code.toStdString();
}

}  // namespace
