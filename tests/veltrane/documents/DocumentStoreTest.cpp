// The document register: the editor's save (one row per case, pending code and type), lookups by
// licence and by serial, the archive number, the remark, and headings from the override file.
#include "support/Reads.h"
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/text/TextFile.h"
#include "tests/support/TestConstants.h"
#include "veltrane/documents/DocumentHead.h"
#include "veltrane/documents/DocumentStore.h"
#include "veltrane/documents/gwEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace documents;

namespace {

// Follows a DocumentDraft into 发文记录 and back. saveDocument stores it, a repeated save updates the
// row already there, and findBySerial and findByLicence read it again. gwEdit saves from its text
// fields, or for the remark type puts the body into the case's own row. SetUp provides register
// case 7, whose archive number ends up in the saved document. The heading tests need no database:
// they take a type's heading from override lines and fall back to the type name.
DocumentDraft draftOf(const QString& type, const QString& table, qint32 sqxh, const QString& licence) {
  DocumentDraft d;
  d.type = type;
  d.table = table;
  d.sqxh = sqxh;
  d.licence = licence;
  d.texts = {QStringLiteral("文头"), QStringLiteral("号1"), QStringLiteral("抄送：甲"), QStringLiteral("2005年3月4日"),
             QStringLiteral("正文 it's\r\n第二行")};
  d.drafter = QStringLiteral("张三");
  d.signer = QStringLiteral("李四");
  return d;
}

class DocumentStoreTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // The base class may have skipped the test, and that returns only from its own SetUp; without
    // this check the insert would still run.
    if (IsSkipped()) return;
    data.insert(schema::kRegisterTable, {{"申请序号", 7},
                                         {"许可证号", testworld::kOtherRightLicence},
                                         {"项目类型", 1010},
                                         {"项目档案号", "1100000410001"}});
  }
};

TEST_P(DocumentStoreTest, TwoSavesOfOneCaseWriteOneRowAndBothAreFoundAgain) {
  DocumentDraft d = draftOf(kExpiryNoticeType, schema::kRegisterTable, 7, testworld::kOtherRightLicence);
  ASSERT_TRUE(saveDocument(data.conn(), d).ok);
  // Only the body changes, so the second save has to find the first row by its case and not by its
  // content.
  d.texts.body = QStringLiteral("改过的正文");
  ASSERT_TRUE(saveDocument(data.conn(), d).ok);
  EXPECT_EQ(data.count("发文记录"), 1);
  const auto bySerial = findBySerial(data.conn(), kExpiryNoticeType, 7, 10).value();
  ASSERT_TRUE(bySerial);
  // This is the document's own number, the first in the register, not the case number 7.
  EXPECT_EQ(bySerial->serial, 1);
  EXPECT_EQ(bySerial->texts.body, QStringLiteral("改过的正文"));
  EXPECT_EQ(bySerial->texts.date, QStringLiteral("2005年3月4日"));
  EXPECT_EQ(bySerial->drafter, QStringLiteral("张三"));
  const auto byLicence = findByLicence(data.conn(), kExpiryNoticeType, testworld::kOtherRightLicence).value();
  ASSERT_TRUE(byLicence);
  EXPECT_EQ(byLicence->texts.number, QStringLiteral("号1"));
  // The draft carries no archive number, so the save must have taken it from the case in the
  // register table.
  EXPECT_EQ(data.count("发文记录", "项目档案号=?", {"1100000410001"}), 1);
  EXPECT_FALSE(findByLicence(data.conn(), kExpiryNoticeType, QString()).value());
  // The last argument is the pending code the document was stored under. The row has 10, so asking
  // for 20 finds nothing even though type and case number match.
  EXPECT_FALSE(findBySerial(data.conn(), kExpiryNoticeType, 7, 20).value());
}

// Three tables have codes of their own: changes 20, extensions 30 and transfers 60. The others
// listed here, and an empty name, get 10.
TEST_P(DocumentStoreTest, PendingCodeFollowsTheCaseTable) {
  const struct {
    const char* table;
    int code;
  } cases[] = {{"采矿申请登记", 10}, {"项目档案", 10},     {"划定矿区范围", 10}, {"采矿变更登记", 20},
               {"采矿延续登记", 30}, {"采矿转让登记", 60}, {"采矿注销登记", 10}, {"", 10}};
  for (const auto& c : cases) EXPECT_EQ(pendingCode(QString::fromUtf8(c.table)), c.code) << c.table;
  ASSERT_TRUE(
      saveDocument(data.conn(), draftOf(kExpiryNoticeType, "采矿变更登记", 7, testworld::kOtherRightLicence)).ok);
  EXPECT_EQ(data.count("发文记录", "项目类型=20"), 1);
  // The code from the table name went into 项目类型, so a change case numbered 7 is not confused with
  // a register case numbered 7.
  EXPECT_FALSE(findBySerial(data.conn(), kExpiryNoticeType, 7, 10).value());
}

TEST_P(DocumentStoreTest, DelineationLetterCarriesNoLicenceFields) {
  // The draft does name a licence, so the nulls checked below come from the save and not from
  // missing input.
  ASSERT_TRUE(saveDocument(data.conn(), draftOf(kZoneReplyType, "划定矿区范围", 3, testworld::kOtherRightLicence)).ok);
  EXPECT_EQ(data.count("发文记录", "许可证号 is null and 项目档案号 is null"), 1);
}

// Different spellings of a date come back in one form: 2005/3/4 is read again as 2005年3月4日. An
// empty text is valid and removes the date, while a text that is no date refuses the whole save.
TEST_P(DocumentStoreTest, DateTextsInEveryFormAndNoDateStoresNothing) {
  DocumentDraft d = draftOf(kGrantNoticeType, schema::kRegisterTable, 7, testworld::kOtherRightLicence);
  d.texts.date = QStringLiteral("2005/3/4");
  ASSERT_TRUE(saveDocument(data.conn(), d).ok);
  EXPECT_EQ(findBySerial(data.conn(), kGrantNoticeType, 7, 10).value()->texts.date, QStringLiteral("2005年3月4日"));
  // The row already holds a date, so this shows that an empty text overwrites it instead of
  // leaving the old one.
  d.texts.date.clear();
  ASSERT_TRUE(saveDocument(data.conn(), d).ok);
  EXPECT_EQ(findBySerial(data.conn(), kGrantNoticeType, 7, 10).value()->texts.date, QString());
  d.texts.date = QStringLiteral("三月");
  d.texts.body = QStringLiteral("不应保存");
  const db::DbResult refused = saveDocument(data.conn(), d);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(saveFailureText(refused), QStringLiteral("错误代码: 13\n类型不匹配"));
  // The body was changed together with the bad date. Finding the old one shows that nothing of the
  // refused draft reached the row.
  EXPECT_NE(findBySerial(data.conn(), kGrantNoticeType, 7, 10).value()->texts.body, QStringLiteral("不应保存"));
}

TEST_P(DocumentStoreTest, ArchiveNumberIsReadBoundAndOnlyFromCaseTables) {
  // An empty table name still finds the number through the licence.
  EXPECT_EQ(readValue(Get_XMDAH(data.conn(), QString(), testworld::kOtherRightLicence)),
            QStringLiteral("1100000410001"));
  EXPECT_EQ(readValue(Get_XMDAH(data.conn(), schema::kRegisterTable, QStringLiteral("x' or '1'='1"))), QString());
  // A table name becomes part of the statement and cannot be bound, so a table that holds no cases
  // gets an empty answer.
  EXPECT_EQ(readValue(Get_XMDAH(data.conn(), QStringLiteral("参数表"), testworld::kOtherRightLicence)), QString());
  EXPECT_EQ(readValue(Get_XMDAH(data.conn(), schema::kRegisterTable, QStringLiteral("  "))), QString());
}

TEST_P(DocumentStoreTest, EditorSavesAndHandsBackFourTextsOnReturn) {
  DocumentDraft d = draftOf(kExpiryNoticeType, schema::kRegisterTable, 7, testworld::kOtherRightLicence);
  // The editor works on d itself, so d has to outlive it; the return button writes the edited
  // texts back into it.
  gwEdit editor(d, data.conn());
  EXPECT_EQ(editor.Label1()->text(), kExpiryNoticeType);
  EXPECT_EQ(editor.Text5()->maxLength(), 5);
  editor.Text1()->setText(QStringLiteral("号2"));
  editor.Text5()->setText(QStringLiteral("王五"));
  editor.Text2()->setPlainText(QStringLiteral("一\n二"));
  EXPECT_TRUE(editor.Command2_Click());
  EXPECT_TRUE(editor.Command2_Click());
  EXPECT_EQ(data.count("发文记录"), 1);
  // The writer comes from the edited field, and the stored heading is the type name that Label1
  // shows, not the draft's 文头.
  EXPECT_EQ(data.count("发文记录", "拟稿=? and 公文文头=?", {"王五", kExpiryNoticeType}), 1);
  editor.Text3()->setText(QStringLiteral("2006年1月2日"));
  editor.Command1()->click();
  EXPECT_EQ(d.texts.number, QStringLiteral("号2"));
  EXPECT_EQ(d.texts.date, QStringLiteral("2006年1月2日"));
  // QPlainTextEdit separates lines with a bare line feed, while the draft keeps carriage return
  // and line feed, so the body is converted on the way back.
  EXPECT_EQ(d.texts.body, QStringLiteral("一\r\n二"));
  EXPECT_EQ(d.drafter, QStringLiteral("张三"));  // writer and signer are not handed back
}

// The type kRemarkCaption turns the same editor and the same save button to the remark of the case
// row, and the document register stays empty.
TEST_P(DocumentStoreTest, RemarkModeStoresTheBodyIntactInTheCaseRow) {
  DocumentDraft d = draftOf(kRemarkCaption, schema::kRegisterTable, 7, testworld::kOtherRightLicence);
  // With no body to start from, the stored remark can only have come from Text2.
  d.texts.body.clear();
  gwEdit editor(d, data.conn());
  editor.Text2()->setPlainText(QStringLiteral("备注 it's"));
  EXPECT_TRUE(editor.Command2_Click());
  EXPECT_EQ(readValue(readRemark(data.conn(), schema::kRegisterTable, 7)), QStringLiteral("备注 it's"));
  EXPECT_EQ(data.count("发文记录"), 0);
  // Naming the parameter table makes the save fail, since it is no case table.
  EXPECT_FALSE(saveRemark(data.conn(), schema::kParameterTable, 7, QStringLiteral("x")).ok);
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentStoreTest, bothEngines(), engineParamName);

TEST(DocumentHead, OverrideLinesFollowTheFileRules) {
  const QString t = kIssueNoticeType;
  // Each line is trimmed as a whole and split at a full-width colon if it has one, otherwise at an
  // ASCII colon; the left part must then be exactly the type in brackets. So "]:a：b" leaves "]:a"
  // on the left and does not match, while "]：a:b" gives a:b. A blank before the colon also spoils
  // the match. The first matching line wins, and nothing after its colon means an empty heading,
  // not the fallback.
  const struct {
    QStringList lines;
    QString expected;
  } cases[] = {
      {{"[" + t + "]:县政府文头"}, "县政府文头"},
      {{"[" + t + "]："}, ""},
      {{"  [" + t + "]：甲  "}, "甲"},
      {{"[" + t + "] :乙"}, t},
      {{"[" + t + "]:a：b"}, t},  // split at the full-width colon
      {{"[" + t + "]：a:b"}, "a:b"},
      {{"无冒号", "[" + t + "]:第一", "[" + t + "]:第二"}, "第一"},
      {{"[其它]:x"}, t},
  };
  for (const auto& c : cases) EXPECT_EQ(docHeadFromLines(c.lines, t), c.expected) << c.lines.join('|').toStdString();
}

TEST(DocumentHead, ReadsTheGbkFileOfTheProgramFolder) {
  // The temporary folder takes the place of the program folder, so it has to exist before the
  // first call looks for the file.
  TempProgramFolder folder;
  EXPECT_EQ(Get_DocHead(kIssueNoticeType), kIssueNoticeType);
  ASSERT_TRUE(
      TextFile::writeLines(folder.filePath(docHeadFileName()), {"[" + kIssueNoticeType + "]：某某局文件"}).ok());
  // The file appeared after the first call and is still found, so a heading is not remembered from
  // one call to the next.
  EXPECT_EQ(Get_DocHead(kIssueNoticeType), QStringLiteral("某某局文件"));
}

}  // namespace
