// The date functions of a database file give a date column what reading the row and writing it back
// through the data layer gives it, so that a copy inside SQLite stores the same values.
#include "common/core/db/Connection.h"
#include "common/core/db/PreparedStatement.h"
#include "common/core/db/SqliteValues.h"
#include "common/core/runtime/VbDates.h"
#include "support/Reads.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace db;

namespace {

// What the data layer stores for a value of a date column read as the conversions read it: a text
// that is a date in the stored form, any other value unchanged.
QVariant storedByDataLayer(const QVariant& value) {
  if (value.typeId() != QMetaType::QString || value.isNull()) return value;
  const std::optional<QDateTime> date = vb::cDateTime(value.toString());
  return date ? QVariant(SqliteValues::storedDateText(*date)) : value;
}

TEST(StoredDateFunctions, GiveWhatReadingAndWritingBackGives) {
  QTemporaryDir dir;
  Connection c;
  ASSERT_TRUE(c.createFile(dir.filePath(QStringLiteral("dates.mdb"))));
  const QVariant values[] = {
      QStringLiteral("2020/01/05"),
      QStringLiteral("2020/1/5"),
      QStringLiteral("2020-01-05"),
      QStringLiteral("2020/01/05 00:00:00"),
      QStringLiteral("2020/01/05 13:45:10"),
      QStringLiteral("2020/01/05 13:45"),
      QStringLiteral("2024/02/29"),
      QStringLiteral("2023/02/29"),
      QStringLiteral("2020/13/01"),
      QStringLiteral("0999/12/31"),
      QStringLiteral("1000/05/01"),
      QStringLiteral("1001/05/01"),
      QStringLiteral("2020年1月5日"),
      QStringLiteral(" 2020/01/05 "),
      QStringLiteral("2020/01/05 24:00:00"),
      QStringLiteral("abc"),
      QString(""),
      QVariant(qint64(20200105)),
      QVariant(2.5),
      QVariant(QMetaType::fromType<QString>()),
  };
  for (const QVariant& value : values) {
    const Record row =
        readRows(c.query(QStringLiteral("select mrr_stored_date(?) as d, mrr_date_year(?) as y"), {value, value}))
            .at(0);
    const QVariant want = storedByDataLayer(value);
    EXPECT_EQ(row.isNull(QStringLiteral("d")), want.isNull()) << value.toString().toStdString();
    EXPECT_EQ(row.value(QStringLiteral("d")).toString(), want.toString()) << value.toString().toStdString();
    const bool isDate = value.typeId() == QMetaType::QString && !value.isNull() && vb::cDateTime(value.toString());
    EXPECT_EQ(row.isNull(QStringLiteral("y")), !isDate) << value.toString().toStdString();
    if (isDate) {
      EXPECT_EQ(row.number(QStringLiteral("y")), vb::cDateTime(value.toString())->date().year())
          << value.toString().toStdString();
    }
  }
}

// Only a valid day of a year from 1001 on, written "yyyy/mm/dd" and nothing more, is a stored day.
TEST(StoredDateFunctions, AStoredDayIsTheDayFormAlone) {
  QTemporaryDir dir;
  Connection c;
  ASSERT_TRUE(c.createFile(dir.filePath(QStringLiteral("dates.mdb"))));
  const struct {
    QVariant value;
    int storedDay;
  } cases[] = {
      {QStringLiteral("2020/01/05"), 1},  {QStringLiteral("2024/02/29"), 1},
      {QStringLiteral("1001/05/01"), 1},  {QStringLiteral("2020/1/5"), 0},
      {QStringLiteral("2020-01-05"), 0},  {QStringLiteral("2020/01/05 00:00:00"), 0},
      {QStringLiteral(" 2020/01/05"), 0}, {QStringLiteral("2023/02/29"), 0},
      {QStringLiteral("2020/13/01"), 0},  {QStringLiteral("1000/05/01"), 0},
      {QStringLiteral("20a0/01/05"), 0},  {QString(""), 0},
      {QVariant(qint64(20200105)), 0},    {QVariant(QMetaType::fromType<QString>()), 0},
  };
  for (const auto& test : cases) {
    const ScalarResult got = c.scalar(QStringLiteral("select mrr_is_stored_day(?)"), {test.value});
    ASSERT_TRUE(got) << got.error().message.toStdString();
    EXPECT_EQ(got->toInt(), test.storedDay) << test.value.toString().toStdString();
  }
}

// A date bound to a statement is stored as its stored text, whatever its year and time, also when
// one prepared insert binds a long text, a short one and a date of another form in turn.
TEST(StoredDateFunctions, DatesAreBoundAsTheirStoredText) {
  QTemporaryDir dir;
  Connection c;
  ASSERT_TRUE(c.createFile(dir.filePath(QStringLiteral("dates.mdb"))));
  ASSERT_TRUE(c.execute(QStringLiteral("create table t (n integer, d text)")));
  const QDateTime dates[] = {
      QDateTime(QDate(2020, 1, 5), QTime(13, 45, 10), Qt::UTC),
      QDateTime(QDate(2020, 1, 5), QTime(0, 0), Qt::UTC),
      QDateTime(QDate(2020, 12, 31), QTime(0, 0, 0, 500), Qt::UTC),
      QDateTime(QDate(2020, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
      QDateTime(QDate(1000, 1, 1), QTime(0, 0), Qt::UTC),
      QDateTime(QDate(9999, 12, 31), QTime(1, 2, 3), Qt::UTC),
      QDateTime(QDate(999, 12, 31), QTime(0, 0), Qt::UTC),
      QDateTime(QDate(100, 2, 3), QTime(4, 5, 6), Qt::UTC),
      QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC),
      QDateTime(QDate(-44, 3, 15), QTime(0, 0), Qt::UTC),
      QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
  };
  {
    PreparedStatement insert(c, QStringLiteral("insert into t (n, d) values (?, ?)"));
    for (int i = 0; i < int(std::size(dates)); ++i) ASSERT_TRUE(insert.run({i, dates[i]})) << i;
  }
  const Recordset stored = readRows(c.query(QStringLiteral("select d from t order by n")));
  ASSERT_EQ(stored.rowCount(), int(std::size(dates)));
  for (int i = 0; i < stored.rowCount(); ++i)
    EXPECT_EQ(stored.at(i).text(QStringLiteral("d")), SqliteValues::storedDateText(dates[size_t(i)]))
        << dates[size_t(i)].toString(Qt::ISODate).toStdString();
}

}  // namespace
