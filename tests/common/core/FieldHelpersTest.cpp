// Reading fields as text and storing typed text into number and date fields.
#include "common/core/helpers/FieldHelpers.h"

#include <gtest/gtest.h>

namespace {

// Checks the helpers that turn record fields into display text and typed text back into stored
// values. The tests that need a record build a fresh one here with a number, a date, a text and a
// Null field, so a test may overwrite fields without disturbing another. The store helpers return
// whether the field exists, not whether the text was accepted: refused text leaves the old value
// and still returns true.
db::Record makeRecord() {
  auto fields = std::make_shared<const db::Fields>(QStringList{"面积", "受理日期", "矿区名称", "备注"});
  return db::Record(fields, {QVariant(1.5), QVariant(QDate(2005, 3, 1)), QVariant("黄金矿"), QVariant()});
}

TEST(FieldHelpers, FieldTextIsNullSafe) {
  const db::Record r = makeRecord();
  EXPECT_EQ(db::FieldText(r, "面积"), "1.5");
  EXPECT_EQ(db::FieldText(r, "受理日期"), "2005/03/01");
  EXPECT_EQ(db::FieldText(r, "矿区名称"), "黄金矿");
  EXPECT_EQ(db::FieldText(r, "备注"), "");  // Null
  // The record has no field of this name, and a missing field reads as empty text just like a Null
  // one.
  EXPECT_EQ(db::FieldText(r, "矿区面积"), "");
}

TEST(FieldHelpers, SetNumField) {
  struct Case {
    QVariant typed;
    QVariant stored;  // invalid: Null
  };
  // An expected 1.5 is the value makeRecord put there, so it shows that refused text left the
  // field alone. Empty text and an invalid variant store Null, but a lone blank is refused.
  const Case cases[] = {
      {QVariant("12.5"), QVariant(12.5)}, {QVariant(" 12.5 "), QVariant(12.5)},  // blanks around are allowed
      {QVariant(7), QVariant(7)},         {QVariant(""), QVariant()},
      {QVariant(), QVariant()},           {QVariant("12a"), QVariant(1.5)},  // unchanged
      {QVariant(" "), QVariant(1.5)},     {QVariant("1,000"), QVariant(1.5)},
  };
  for (const Case& c : cases) {
    db::Record r = makeRecord();
    EXPECT_TRUE(db::SetNumField(r, "面积", c.typed));
    if (c.stored.isValid())
      EXPECT_DOUBLE_EQ(r.value("面积").toDouble(), c.stored.toDouble()) << c.typed.toString().toStdString();
    else
      EXPECT_TRUE(r.isNull("面积")) << c.typed.toString().toStdString();
  }
  db::Record r = makeRecord();
  EXPECT_FALSE(db::SetNumField(r, "没有的字段", "1"));
}

TEST(FieldHelpers, SetDateField) {
  db::Record r = makeRecord();
  EXPECT_TRUE(db::SetDateField("2006-7-8", r, "受理日期"));
  EXPECT_EQ(r.value("受理日期").toDate(), QDate(2006, 7, 8));
  EXPECT_EQ(db::FieldText(r, "受理日期"), "2006/07/08");
  EXPECT_TRUE(db::SetDateField("2006/02/30", r, "受理日期"));  // no date: unchanged
  EXPECT_EQ(r.value("受理日期").toDate(), QDate(2006, 7, 8));
  EXPECT_TRUE(db::SetDateField("", r, "受理日期"));
  EXPECT_TRUE(r.isNull("受理日期"));
  EXPECT_FALSE(db::SetDateField("2006/1/1", r, "没有的字段"));
}

TEST(FieldHelpers, FormatNum4) {
  EXPECT_EQ(db::FormatNum4(12.34567), "12.3457");
  EXPECT_EQ(db::FormatNum4(3), "3");
  EXPECT_EQ(db::FormatNum4(0.5), "0.5");
  EXPECT_EQ(db::FormatNum4(0.25), "0.25");
  // Rounded to four decimals this is 0.0000, and without its trailing zeros and point only 0 is
  // left.
  EXPECT_EQ(db::FormatNum4(0.00004), "0");
  EXPECT_EQ(db::FormatNum4(1.23450), "1.2345");
}

TEST(FieldHelpers, EarlierDate) {
  const db::Record r = makeRecord();  // 受理日期 2005-03-01
  EXPECT_EQ(db::EarlierDate(QDate(2006, 1, 1), r, "受理日期"), QDate(2005, 3, 1));
  EXPECT_EQ(db::EarlierDate(QDate(2004, 1, 1), r, "受理日期"), QDate(2004, 1, 1));
  EXPECT_EQ(db::EarlierDate(QDate(2005, 3, 1), r, "受理日期"), QDate(2005, 3, 1));
  EXPECT_EQ(db::EarlierDate(QDate(2006, 1, 1), r, "备注"), QDate(2006, 1, 1));  // Null field
}

}  // namespace
