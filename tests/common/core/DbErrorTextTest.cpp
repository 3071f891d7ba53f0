#include "common/core/db/DbErrorText.h"

#include <gtest/gtest.h>

namespace {

struct ErrorTextCase {
  db::DbResult failure;
  db::ErrorTextForm form;
  const char* expected;
};

TEST(DbErrorText, SetsOutNumberAndDriverTextInEachForm) {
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

}  // namespace
