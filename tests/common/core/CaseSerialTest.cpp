/*
 * Checks the conversions of a case serial: a whole number stored as a number, text or bytes is
 * read, anything else gives no serial instead of 0, and the text and bound forms keep the value.
 */
#include "common/core/db/CaseSerial.h"

#include <gtest/gtest.h>

namespace {

struct ReadCase {
  QVariant stored;
  std::optional<qint64> expected;
};

TEST(CaseSerial, ReadsNumbersAndTheAttributeTablesText) {
  // 45.0 reads as 45 but 45.5 is refused, not rounded; 3000000000 does not fit 32 bits, so the
  // serial must stay 64 bits wide.
  const ReadCase cases[] = {
      {QVariant(123), 123},
      {QVariant(qint64(3000000000)), 3000000000},
      {QVariant(45.0), 45},
      {QVariant(QStringLiteral("123")), 123},
      {QVariant(QStringLiteral(" 77 ")), 77},
      {QVariant(QByteArray("9")), 9},
      {QVariant(45.5), std::nullopt},
      {QVariant(QStringLiteral("")), std::nullopt},
      {QVariant(QStringLiteral("12a")), std::nullopt},
      {QVariant(), std::nullopt},
      {QVariant(QMetaType::fromType<int>()), std::nullopt},  // a Null number column
  };
  for (const ReadCase& c : cases) {
    const std::optional<db::CaseSerial> read = db::CaseSerial::fromValue(c.stored);
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.stored.toString().toStdString();
    if (read) {
      EXPECT_EQ(read->value(), *c.expected) << c.stored.toString().toStdString();
    }
  }
}

TEST(CaseSerial, TextFormIsTheOneTheAttributeTablesHold) {
  EXPECT_EQ(db::CaseSerial(123).toText(), QStringLiteral("123"));
  EXPECT_EQ(db::CaseSerial(-5).toText(), QStringLiteral("-5"));
  for (const qint64 value : {qint64(1), qint64(4096), qint64(2147483647)})
    EXPECT_EQ(db::CaseSerial::fromText(db::CaseSerial(value).toText()), db::CaseSerial(value));
}

TEST(CaseSerial, BindsAsANumberAndComparesByValue) {
  EXPECT_EQ(db::CaseSerial(8).toVariant().typeId(), QMetaType::LongLong);
  EXPECT_EQ(db::CaseSerial(8).toVariant().toLongLong(), 8);
  EXPECT_FALSE(db::CaseSerial().isSet());
  EXPECT_TRUE(db::CaseSerial(1).isSet());
  // Order is numeric: as texts, "10" would sort before "2".
  EXPECT_LT(db::CaseSerial(2), db::CaseSerial(10));
  // An unset serial equals 0, so 0 cannot stand for a real case.
  EXPECT_EQ(db::CaseSerial(), db::CaseSerial(0));
}

}  // namespace
