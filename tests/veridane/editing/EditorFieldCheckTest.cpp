// The comparisons that put change marks on a record editor's boxes, and the input checks of the
// edited ones.
#include "veridane/editing/EditorFieldCheck.h"

#include "common/core/db/Record.h"

#include <gtest/gtest.h>

using namespace veridane;

using namespace editing;

namespace {

// The checks look columns up under this table name. The rows below are built in memory, so no
// database is opened.
const QString kTable = QStringLiteral("采矿申请登记");

// Pairs columns and values by position, so both lists must have the same order and length. An
// invalid QVariant() stands for a Null.
db::Record row(const QStringList& columns, const QVariantList& values) {
  return db::Record(std::make_shared<db::Fields>(columns), std::vector<QVariant>(values.begin(), values.end()));
}

// An edit is judged against the text the box would show, not the raw stored value. The stored
// "2020/03/05" is shown as "2020/3/5", so the zero-padded form counts as a change. Blanks count
// too: a trailing one makes the name differ.
TEST(EditorFieldCheckTest, TextBoxesCompareWithTheirShownValue) {
  const db::Record r =
      row({"矿山名称", "投资额", "有效期起", "东经起", "北纬起"}, {"甲矿", 12.5, "2020/03/05", 116.5125, QVariant()});
  EXPECT_FALSE(textDiffers(kTable, r, "矿山名称", "甲矿"));
  EXPECT_TRUE(textDiffers(kTable, r, "矿山名称", "甲矿 "));
  EXPECT_FALSE(textDiffers(kTable, r, "投资额", "12.5"));
  EXPECT_FALSE(textDiffers(kTable, r, "有效期起", "2020/3/5"));
  EXPECT_TRUE(textDiffers(kTable, r, "有效期起", "2020/03/05"));
  EXPECT_TRUE(textDiffers(kTable, r, "备注", ""));  // a column the row lacks
  // Degrees: the box's text against the stored number, both with eight decimals at most.
  EXPECT_EQ(shownText(kTable, r, "东经起"), "116°30′45″");
  // The stored 116.5125 is 116 + 30/60 + 45/3600, so this text equals it, while one second more
  // already differs.
  EXPECT_FALSE(textDiffers(kTable, r, "东经起", "116°30′45″"));
  EXPECT_TRUE(textDiffers(kTable, r, "东经起", "116°30′46″"));
  // A Null extent shows zero degrees, which is not the empty text.
  EXPECT_TRUE(textDiffers(kTable, r, "北纬起", ""));
}

// By code, only the code in front of the shown entry has to match: "3" agrees with "3. 私营"
// whatever words follow. A stored "0" agrees with an empty box in the row where emptyCounts is
// false.
TEST(EditorFieldCheckTest, CombosCompareByTextOrByCode) {
  struct Case {
    const char* stored;
    const char* shown;
    bool byCode;
    bool emptyCounts;
    bool differs;
  } cases[] = {{"11001", "11001 煤", true, false, false},
               {"", "", true, false, false},
               {"0", "", true, false, false},
               {"11001", "11002 铁", true, false, true},
               {"3", "3. 私营", true, true, false},
               {"", "3. 私营", true, true, true},
               {"", "", false, true, false},
               {"万元", "万元", false, true, false},
               {"万元", "万美元", false, true, true}};
  for (const Case& c : cases)
    EXPECT_EQ(comboDiffers(QString::fromUtf8(c.stored), QString::fromUtf8(c.shown), c.byCode, c.emptyCounts), c.differs)
        << c.stored << " / " << c.shown;
}

TEST(EditorFieldCheckTest, ChangeTicksReadTheirCharacter) {
  // The position counts from 0 and "1" means ticked, so the first character of "1001" agrees with
  // a ticked box.
  EXPECT_FALSE(tickDiffers("1001", 0, true));
  EXPECT_TRUE(tickDiffers("1001", 0, false));
  EXPECT_FALSE(tickDiffers("10", 3, false));  // beyond the end reads 0
  EXPECT_TRUE(tickDiffers("10", 3, true));
}

TEST(EditorFieldCheckTest, EditedTextsMustSuitTheirColumn) {
  // One character past the longest text accepted for 申请人. The limit counts characters, not UTF-8
  // bytes: the 100 characters accepted below take 300 bytes.
  const QString tooLong(101, u'名');
  struct Case {
    const char* column;
    QString text;
    const char* refusal;
  } cases[] = {{"投资额", "12.5", ""},
               {"投资额", "-3", ""},
               {"投资额", "", "应输入数字型数据...投资额"},
               {"投资额", "12万", "应输入数字型数据...投资额"},
               {"有效期起", "1900/1/1", ""},
               {"有效期起", "3000/1/1", ""},
               {"有效期起", "1899/12/31", "应输入日期型数据...有效期起"},
               {"有效期起", "3000/1/2", "应输入日期型数据...有效期起"},
               {"有效期起", "", "应输入日期型数据...有效期起"},
               {"申请人", QString(100, u'名'), ""},
               {"申请人", tooLong, "文字输入超长...申请人"},
               {"备注", QString(5000, u'x'), ""}};
  // An empty result means the text is accepted. Both ends of the date range, 1900/1/1 and
  // 3000/1/1, are still allowed, and an empty text is refused for number and date columns alike.
  for (const Case& c : cases)
    EXPECT_EQ(inputRefusal(kTable, QString::fromUtf8(c.column), c.text), QString::fromUtf8(c.refusal)) << c.column;
  // With the last argument true the column's name leads the message instead of following its dots.
  EXPECT_EQ(inputRefusal(kTable, "投资额", "x", true), "投资额应输入数字型数据...");
}

}  // namespace
