// The developer option that prints a named document of a case into a PDF file.
#include "tests/veltrane/printing/DocFixture.h"
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/documents/PrintDocumentCommand.h"

#include <gtest/gtest.h>
#include <QTextStream>

using namespace documents;

// Each call of the command is judged by its exit code: 0 for a printed file, 1 for a case that is
// not in the database, 2 for a command line it cannot use.
TEST(DocCommand, PrintsANamedDocumentOfACaseIntoAPdfFile) {
  DocFixture f;
  ASSERT_TRUE(f.ready);
  // The command gets the database as a path, so the fixture gives up its own connection to that
  // file first.
  f.registry.close();
  const QString database = f.folder.filePath(QStringLiteral("登记库.mdb"));
  QString messages;
  QTextStream err(&messages);
  // Puts a program name in front of the options, as in a real argument list. All runs write to the
  // same messages string, so it grows from call to call.
  auto run = [&](const QStringList& options) {
    return runPrintDocumentCommand(QStringList{QStringLiteral("veltrane")} + options, err);
  };

  const QString copy = f.folder.filePath(QStringLiteral("copy.pdf"));
  EXPECT_EQ(run({"--print-document", "PrintLicenceCopy", "--database", database, "--table", "采矿申请登记", "--sqxh",
                 "3", "--pdf", copy}),
            0)
      << messages.toStdString();
  // Case 3 has four points and no remark, so its licence copy fits on one page; case 1 would need
  // more.
  EXPECT_EQ(pdfPageCount(copy), 1);
  EXPECT_TRUE(PdfHas(pdfText(copy), QStringLiteral("金山金矿")));

  const QString notice = f.folder.filePath(QStringLiteral("notice.pdf"));
  // The body holds a backslash and an n as two characters, not a line break. The letterhead needs
  // --print-heading as well as its text to appear on paper.
  EXPECT_EQ(run({"--print-document", "PrintExpiryNotice", "--database", database, "--pdf", notice, "--doc-date",
                 "2004年5月12日", "--doc-body", "宏达矿业：\\n    你单位的采矿许可证即将到期。", "--doc-head",
                 "湖北省国土资源厅", "--print-heading"}),
            0)
      << messages.toStdString();
  const QString text = pdfText(notice);
  EXPECT_TRUE(PdfHas(text, QStringLiteral("二○○四年五月十二日")));
  EXPECT_TRUE(PdfHas(text, QStringLiteral("你单位的采矿许可证即将到期。")));
  EXPECT_TRUE(PdfHas(text, QStringLiteral("湖北省国土资源厅")));

  // A case that is not there: the message, no file, exit code 1.
  const QString none = f.folder.filePath(QStringLiteral("none.pdf"));
  EXPECT_EQ(run({"--print-document", "PrintLicence", "--database", database, "--table", "采矿申请登记", "--sqxh", "99",
                 "--pdf", none}),
            1);
  EXPECT_TRUE(messages.contains(QStringLiteral("没有申请序号为99的记录")));
  EXPECT_FALSE(QFile::exists(none));

  // A wrong command line.
  EXPECT_EQ(run({"--print-document", "PrintNothing", "--database", database, "--pdf", none}), 2);
  // The notice above did without --table and --sqxh, but a licence is printed from a case and
  // cannot.
  EXPECT_EQ(run({"--print-document", "PrintLicence", "--database", database, "--pdf", none}), 2);
}
