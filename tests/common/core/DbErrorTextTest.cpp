/*
 * Turns failed database results into message texts and checks the exact wording. An ordinary
 * failure is set out from its number and driver text in the requested form, while a result passed
 * through connectionLostFailure gets the same wording in all three forms tried here. A table of
 * driver texts then pins down which ones count as a lost connection.
 */
#include "common/core/db/ConnectionLoss.h"
#include "common/core/db/DbErrorText.h"

#include <gtest/gtest.h>

namespace {

struct ErrorTextCase {
  db::DbResult failure;
  db::ErrorTextForm form;
  const char* expected;
};

TEST(DbErrorText, SetsOutNumberAndDriverTextInEachForm) {
  // Standard uses an ASCII colon and \n, Submission a full-width colon and \n\r in that order. An
  // empty driver text still leaves the line break after the number.
  const ErrorTextCase cases[] = {
      {db::DbResult::failure(QStringLiteral("表不存在"), 3078), db::ErrorTextForm::Standard,
       "错误代码: 3078\n表不存在"},
      {db::DbResult::failure(QStringLiteral("表不存在"), 3078), db::ErrorTextForm::Submission,
       "错误代码： 3078\n\r表不存在"},
      {db::DbResult::failure(QString(), 0), db::ErrorTextForm::Standard, "错误代码: 0\n"},
      {db::DbResult::failure(QStringLiteral("x"), -7), db::ErrorTextForm::Standard, "错误代码: -7\nx"},
  };
  for (const ErrorTextCase& c : cases)
    EXPECT_EQ(db::errorText(c.failure, c.form), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(DbErrorText, NumberAndTextGiveTheSameMessageAsAResult) {
  EXPECT_EQ(db::errorText(6, QStringLiteral("溢出"), db::ErrorTextForm::Submission),
            db::errorText(db::DbResult::failure(QStringLiteral("溢出"), 6), db::ErrorTextForm::Submission));
}

TEST(DbErrorText, ALostConnectionIsToldInChineseFirstWithTheDriversWordsAsDetail) {
  const db::DbResult lost = db::connectionLostFailure(
      db::DbResult::failure(QStringLiteral("FATAL: terminating connection due to administrator command"), 35));
  EXPECT_TRUE(lost.connectionLost);
  EXPECT_EQ(lost.nativeCode, 35);
  const QString expected =
      db::connectionLostText() +
      QStringLiteral("\n详细信息（错误代码 35）：FATAL: terminating connection due to administrator command");
  for (db::ErrorTextForm form : {db::ErrorTextForm::Standard, db::ErrorTextForm::Submission, db::ErrorTextForm::Usual})
    EXPECT_EQ(db::errorText(lost, form), expected);
  EXPECT_TRUE(expected.startsWith(QStringLiteral("与数据库服务器的连接已中断")));
  // A loss during commit must be told differently from the default case.
  EXPECT_NE(db::connectionLostText(db::LostAt::Commit), db::connectionLostText());
}

TEST(DbErrorText, DriverTextsThatTellOfALostConnection) {
  // The serialization error contains "could not" just like the refused connection, so that phrase
  // alone cannot decide. The false rows are errors about a statement, not about the link.
  const std::pair<const char*, bool> texts[] = {
      {"FATAL: terminating connection due to administrator command", true},
      {"SQLExecDirectW unable due to the connection lost", true},
      {"server closed the connection unexpectedly", true},
      {"could not connect to server: Connection refused", true},
      {"[08S01] Communication link failure", true},
      {"ERROR: duplicate key value violates unique constraint", false},
      {"ERROR: could not serialize access due to concurrent update", false},
      {"ERROR: relation \"x\" does not exist", false},
  };
  for (const auto& [text, lost] : texts) EXPECT_EQ(db::tellsOfLostConnection(QString::fromUtf8(text)), lost) << text;
}

}  // namespace
