// A record's date from stored text: the quick reading of the usual form gives the parser's day for
// every text, the usual form or not.
#include "common/core/db/Record.h"

#include <gtest/gtest.h>

namespace {

QDate parsed(const QString& text) {
  const QString t = text.trimmed().left(10);
  for (const char* fmt : {"yyyy/MM/dd", "yyyy-MM-dd"})
    if (const QDate d = QDate::fromString(t, QLatin1String(fmt)); d.isValid()) return d;
  return {};
}

TEST(RecordDate, StoredTextGivesTheParsersDay) {
  const auto fields = std::make_shared<const db::Fields>(QStringList{QStringLiteral("日期")});
  const char* texts[] = {"2020/05/01", "2020-05-01", "2020/05/01 12:30:00", " 1999/12/31 ",
                         "2024/02/29", "2023/02/29", "2020/13/01",          "0000/01/01",
                         "2020/5/1",   "2020/05-01", "2020/05/1x",          "abcd/ef/gh",
                         "",           "2020.05.01", "1000/06/01"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const db::Record row(fields, {QString::fromLatin1(text)});
    EXPECT_EQ(row.date(QStringLiteral("日期")), parsed(QString::fromLatin1(text)));
    EXPECT_EQ(row.date(0), row.date(QStringLiteral("日期")));
  }
  EXPECT_EQ(db::Record(fields, {QStringLiteral("2020/05/01")}).date(QStringLiteral("日期")), QDate(2020, 5, 1));
}

// The value read by position is the value read by name; an unknown name or position gives nothing.
TEST(RecordDate, ByPositionAsByName) {
  const auto fields = std::make_shared<const db::Fields>(QStringList{"名称", "数量", "日期", "空"});
  const db::Record row(fields, {QStringLiteral("甲"), 2.5, QDate(2020, 5, 1), QVariant()});
  for (int position = -1; position <= 4; ++position) {
    SCOPED_TRACE(position);
    const QString name = fields->names().value(position, QStringLiteral("无此列"));
    EXPECT_EQ(row.text(position), row.text(name));
    EXPECT_EQ(row.number(position), row.number(name));
    EXPECT_EQ(row.date(position), row.date(name));
  }
  EXPECT_EQ(row.text(1), QStringLiteral("2.5"));
  EXPECT_EQ(row.date(2), QDate(2020, 5, 1));
  EXPECT_EQ(row.text(3), QString());
  EXPECT_EQ(row.number(4), 0.0);
}

}  // namespace
