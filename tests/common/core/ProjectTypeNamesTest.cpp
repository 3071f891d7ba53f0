#include "common/core/helpers/ProjectTypeNames.h"

#include <gtest/gtest.h>

namespace {

// One table for every list that names 项目类型: by the tens digit for any text, and only the completed
// codes for the lists of registered rights; each list keeps its own word for the rest.
TEST(ProjectTypeNames, CodesAndTheCallersOwnDefault) {
  const struct {
    const char* type;
    const char* byTensDigit;  // with the default "未知"
    const char* completed;    // with the default "-"
  } cases[] = {
      {"1010", "新立", "新立"}, {"1020", "变更", "变更"}, {"1030", "延续", "延续"}, {"1040", "换证", "换证"},
      {"1050", "转让", "-"},    {"1060", "转让", "转让"}, {"1070", "未知", "-"},    {"1090", "未知", "-"},
      {"10", "新立", "-"},      {"20", "变更", "-"},      {"60", "转让", "-"},      {"1000", "未知", "-"},
      {"1011", "新立", "-"},    {"2010", "新立", "-"},    {"5", "未知", "-"},       {"", "未知", "-"},
      {"-1010", "新立", "-"},   {"abc", "未知", "-"},
  };
  for (const auto& c : cases) {
    const QString type = QString::fromUtf8(c.type);
    EXPECT_EQ(glossary::projectTypeName(type, QStringLiteral("未知")), QString::fromUtf8(c.byTensDigit)) << c.type;
    EXPECT_EQ(glossary::completedProjectTypeName(type.toLongLong(), QStringLiteral("-")),
              QString::fromUtf8(c.completed))
        << c.type;
  }
}

TEST(ProjectTypeNames, TheDefaultIsTheCallersAsGiven) {
  // The lists of registered rights show nothing or the number itself; Veridane's lists show 未知.
  EXPECT_EQ(glossary::completedProjectTypeName(1050, QString()), QString());
  EXPECT_EQ(glossary::completedProjectTypeName(1050, QStringLiteral("1050")), "1050");
  EXPECT_EQ(glossary::projectTypeName(QStringLiteral("1090"), QString()), QString());
}

}  // namespace
