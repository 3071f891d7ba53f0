// The general submission reader driven by a screen's field table: keys go to their rows' columns in
// the rows' forms, continuation lines extend multi-line texts, the screen's hooks see what is theirs,
// and a wrong kind line or a taken name stops the reading.
#include "forms/cases/SubmitReader.h"

#include "common/core/text/TextFile.h"
#include "forms/frame/FieldTable.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// The table is static because the format keeps only a pointer to it, which must stay valid for
// every test. Its rows cover plain text, numbers, dates, codes and multi-line texts.
const forms::FieldTable& sampleFields() {
  static const forms::FieldTable table(
      QStringLiteral("样本案件"),
      {
          forms::FieldSpec{.array = "b",
                           .index = 0,
                           .column = "名称",
                           .submitKey = "矿山名称",
                           .submitForm = forms::SubmitForm::MineName},
          forms::FieldSpec{
              .array = "b", .index = 1, .column = "金额", .kind = forms::BindKind::Number, .submitKey = "投资额"},
          forms::FieldSpec{.array = "b",
                           .index = 2,
                           .column = "说明",
                           .submitKey = "说明",
                           .submitForm = forms::SubmitForm::MultiLine},
          forms::FieldSpec{.array = "b",
                           .index = 3,
                           .column = "意见",
                           .submitKey = "意见",
                           .submitForm = forms::SubmitForm::MultiLine},
          forms::FieldSpec{
              .array = "b", .index = 4, .column = "受理日期", .kind = forms::BindKind::Date, .submitKey = "受理日期"},
          forms::FieldSpec{.array = "b",
                           .index = 5,
                           .column = "类型",
                           .submitKey = "经济类型",
                           .submitForm = forms::SubmitForm::CodeNumber},
          forms::FieldSpec{.array = "b",
                           .index = 6,
                           .column = "矿种",
                           .submitKey = "开采矿种",
                           .submitForm = forms::SubmitForm::MineralCode},
          forms::FieldSpec{.array = "b", .index = 7, .column = "备注"},  // no key: never read
      });
  return table;
}

// Every column starts as a null value, so a test can tell a column that was never read from one
// that was. 项目类型 has no row in the field table; it is there to receive the format's pendingType.
db::Record blank() {
  const QStringList names{"名称", "金额", "说明", "意见", "受理日期", "类型", "矿种", "备注", "项目类型"};
  return db::Record(std::make_shared<db::Fields>(names), std::vector<QVariant>(size_t(names.size())));
}

class SubmitReaderTest : public ::testing::Test {
 protected:
  SubmitReaderTest() {
    format.kindLine = QStringLiteral("***样本项目内容***");
    format.fields = &sampleFields();
    format.pendingType = 30;
    format.todayColumn = QStringLiteral("受理日期");
    // Keys the field table doesn't claim are collected as key=value, in the order they were read.
    format.otherKey = [this](const QString& key, const QString& value, bool) { others << key + u'=' + value; };
  }
  // Each call starts from a blank row and takes 2005-06-01 as today, so results don't depend on
  // the clock. The lines go straight to the line reader without a kind line; that check is
  // exercised through readSubmitFile.
  forms::SubmitStatus read(const QStringList& lines) {
    row = blank();
    return forms::readSubmitLines(format, lines, 0, row, QDate(2005, 6, 1), ui::askOver(nullptr)).value;
  }

  forms::SubmitFormat format;
  db::Record row;
  QStringList others;
  ScriptedMessages::Guard scripted;
};

TEST_F(SubmitReaderTest, KeysGoToTheColumnsOfTheirFieldRows) {
  // The name loses its surrounding blanks, and 10101金 is read by its leading digits as 10101. 备注
  // is a column of the record, but its row has no submit key, so the line goes to otherKey and the
  // column stays null.
  ASSERT_EQ(read({"矿山名称= 金山矿 ", "投资额=120.5", "经济类型=110", "经济类型=abc", "开采矿种=10101金", "备注=不读",
                  "联系人=王"}),
            forms::SubmitStatus::Added);
  EXPECT_EQ(row.value("名称").toString(), QStringLiteral("金山矿"));
  EXPECT_DOUBLE_EQ(row.value("金额").toDouble(), 120.5);
  EXPECT_DOUBLE_EQ(row.value("类型").toDouble(), 110);  // the second line is no number: kept
  EXPECT_DOUBLE_EQ(row.value("矿种").toDouble(), 10101);
  EXPECT_TRUE(row.value("备注").isNull());
  EXPECT_EQ(others, (QStringList{"备注=不读", "联系人=王"}));  // keys of no row go to the screen
  EXPECT_EQ(row.value("项目类型").toInt(), 30);
  EXPECT_EQ(row.value("受理日期").toDate(), QDate(2005, 6, 1));  // none given: today
}

TEST_F(SubmitReaderTest, ContinuationLinesExtendTheMultiLineTextReadLast) {
  // The first continuation line has no text to extend and is dropped. Later ones lose their
  // asterisks and outer blanks and are joined with a CR LF, each to the multi-line key read last.
  // The date given in the lines wins over today's.
  ASSERT_EQ(read({"***在任何键之前", "说明=第一行", "***第二行", "意见=同意", "*** 再议 ", "受理日期=2004-3-5"}),
            forms::SubmitStatus::Added);
  EXPECT_EQ(row.value("说明").toString(), QStringLiteral("第一行\r\n第二行"));
  EXPECT_EQ(row.value("意见").toString(), QStringLiteral("同意\r\n再议"));
  EXPECT_EQ(row.value("受理日期").toDate(), QDate(2004, 3, 5));
}

TEST_F(SubmitReaderTest, ContinuationLinesBelongToTheKeyLineBeforeThemWhenTheFormatSaysSo) {
  // With this set, any key line ends the text before it: the lines after 备注 and 投资额 are dropped
  // instead of going to 说明. 意见= with no value still selects its column, so the next line is added
  // after an empty first line, which gives the leading CR LF.
  format.emptyKeySelectsText = true;
  ASSERT_EQ(read({"说明=第一行", "备注=不读", "***不属于说明", "投资额=1", "***也不属于", "意见=", "***第二行"}),
            forms::SubmitStatus::Added);
  EXPECT_EQ(row.value("说明").toString(), QStringLiteral("第一行"));
  EXPECT_EQ(row.value("意见").toString(), QStringLiteral("\r\n第二行"));  // an empty first line is kept
}

TEST_F(SubmitReaderTest, ATakenNameStopsTheReadingWithTheScreensMessage) {
  // The name is checked as its line is read, so the 投资额 line after it is never reached.
  format.nameTaken = [](const QString& name) { return name == QStringLiteral("金山矿"); };
  format.duplicateMessage = [](const QString& name) { return ui::Message{name + QStringLiteral("已存在")}; };
  EXPECT_EQ(read({"矿山名称=金山矿", "投资额=1"}), forms::SubmitStatus::DuplicateName);
  EXPECT_EQ(scripted.messages.texts(), QStringList{QStringLiteral("金山矿已存在")});
  EXPECT_TRUE(row.value("金额").isNull());  // the rest is not read
}

TEST_F(SubmitReaderTest, AFileOfAnotherKindIsRefused) {
  QTemporaryDir folder;
  const QString path = folder.filePath("zTempz.txt");
  // The second line names another kind than format.kindLine. The connection is never opened, so
  // the refusal has to come from the file's text alone.
  ASSERT_TRUE(TextFile::writeLines(path, {"[登记项目]", "***Veltrane项目内容***", "矿山名称=金山矿"}).ok());
  db::Connection unused;
  EXPECT_EQ(forms::readSubmitFile(unused, format, path, QDate(2005, 6, 1), ui::askOver(nullptr)).status,
            forms::SubmitStatus::WrongKind);
  EXPECT_EQ(scripted.messages.texts(), QStringList{QStringLiteral("该文件格式不符合采矿权报盘文件格式!")});
}

}  // namespace
