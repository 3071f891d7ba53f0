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
  }
  EXPECT_EQ(db::Record(fields, {QStringLiteral("2020/05/01")}).date(QStringLiteral("日期")), QDate(2020, 5, 1));
}

}  // namespace
