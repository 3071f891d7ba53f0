// The PDF printer that every program's printer list holds: listed after the system's printers and
// current when the system has none, a job asks for its file once and writes all its sheets into
// it, a job without a file prints nothing, and a fixed PDF output still wins over any printer.
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "support/PdfPrinterJobs.h"
#include "support/PdfText.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

using namespace printing;

namespace {

// Prints one line of text on each of `sheets` sheets; the session's outcome.
bool printSheets(ProgramPrinter& printer, int sheets) {
  PrintSession session(printer);
  for (int i = 1; i <= sheets; ++i) {
    QPainter* painter = session.beginSheet();
    if (!painter) return false;
    painter->drawText(QPointF(300, 300), QStringLiteral("sheet %1").arg(i));
  }
  return session.finish();
}

}  // namespace

TEST(PdfPrinter, IsListedAfterTheSystemPrintersAndCurrentWithoutThem) {
  ProgramPrinter withSystem(std::make_unique<FixedPrinterCatalog>(
      QList<PrinterInfo>{{QStringLiteral("办公室打印机"), QStringLiteral("HP"), QStringLiteral("二楼")}},
      QStringLiteral("办公室打印机")));
  ASSERT_EQ(withSystem.printerCount(), 2);
  EXPECT_EQ(withSystem.printers().last().deviceName, pdfPrinterName());
  EXPECT_EQ(withSystem.deviceName(), QStringLiteral("办公室打印机"));
  EXPECT_FALSE(withSystem.isPdfPrinter());
  EXPECT_TRUE(withSystem.makeCurrent(pdfPrinterName()));
  EXPECT_TRUE(withSystem.isPdfPrinter());
  EXPECT_TRUE(withSystem.printsToFile());

  QTemporaryDir dir;
  PdfPrinterJobs none(dir.path());
  EXPECT_EQ(none.printer.printerCount(), 1);
  EXPECT_EQ(none.printer.deviceName(), pdfPrinterName());
  // Paper can be set as on any printer, and is kept when a job's file is chosen.
  EXPECT_TRUE(none.printer.setPaperSize(PaperA3));
  EXPECT_TRUE(none.printer.setOrientation(Landscape));
  ASSERT_TRUE(printSheets(none.printer, 1));
  EXPECT_EQ(none.printer.paperSize(), PaperA3);
  EXPECT_EQ(none.printer.orientation(), Landscape);
  EXPECT_GT(none.printer.scaleWidth(), none.printer.scaleHeight());
}

TEST(PdfPrinter, EachJobAsksForItsFileOnceAndWritesAllItsSheetsThere) {
  QTemporaryDir dir;
  PdfPrinterJobs jobs(dir.path());
  ASSERT_TRUE(printSheets(jobs.printer, 3));
  EXPECT_EQ(jobs.questions, 1);
  EXPECT_EQ(pdfPages(jobs.lastFile()), 3);
  EXPECT_EQ(pdfTextJoined(jobs.lastFile(), 3), QStringLiteral("sheet3"));

  // The next job asks again and leaves the first file alone.
  ASSERT_TRUE(printSheets(jobs.printer, 1));
  EXPECT_EQ(jobs.questions, 2);
  ASSERT_EQ(jobs.files.size(), 2);
  EXPECT_EQ(pdfPages(jobs.files[0]), 3);
  EXPECT_EQ(pdfTextJoined(jobs.files[1]), QStringLiteral("sheet1"));
}

TEST(PdfPrinter, AJobWithoutAFileIsCancelledAndPrintsNothing) {
  QTemporaryDir dir;
  PdfPrinterJobs jobs(dir.path());
  jobs.cancelNext = true;
  {
    PrintSession session(jobs.printer);
    EXPECT_EQ(session.beginSheet(), nullptr);
    EXPECT_TRUE(session.cancelled());
    EXPECT_TRUE(session.failed());
    EXPECT_TRUE(session.error().isEmpty());    // nothing for the caller to report
    EXPECT_EQ(session.beginSheet(), nullptr);  // asked once only
    EXPECT_FALSE(session.finish());
  }
  EXPECT_EQ(jobs.questions, 1);
  EXPECT_TRUE(jobs.printer.jobCancelled());
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

  // The next job asks again and prints.
  ASSERT_TRUE(printSheets(jobs.printer, 1));
  EXPECT_FALSE(jobs.printer.jobCancelled());
  EXPECT_EQ(pdfPages(jobs.lastFile()), 1);
}

TEST(PdfPrinter, AFileThatCannotBeWrittenIsAFailureThatNamesIt) {
  QTemporaryDir dir;
  PdfPrinterJobs jobs(dir.filePath(QStringLiteral("missing")));
  PrintSession session(jobs.printer);
  EXPECT_EQ(session.beginSheet(), nullptr);
  EXPECT_FALSE(session.cancelled());
  EXPECT_EQ(session.error(), QStringLiteral("无法写入文件: ") + jobs.lastFile());
}

TEST(PdfPrinter, AFixedPdfOutputIsUsedWithoutAQuestion) {
  QTemporaryDir dir;
  PdfPrinterJobs jobs(dir.path());
  const QString fixed = dir.filePath(QStringLiteral("fixed.pdf"));
  jobs.printer.setPdfOutput(fixed);
  ASSERT_TRUE(printSheets(jobs.printer, 2));
  EXPECT_EQ(jobs.questions, 0);
  EXPECT_EQ(pdfPages(fixed), 2);

  // A file named by a print dialog serves the next job alone.
  jobs.printer.setPdfOutput(QString());
  const QString chosen = dir.filePath(QStringLiteral("chosen.pdf"));
  jobs.printer.setNextJobFile(chosen);
  ASSERT_TRUE(printSheets(jobs.printer, 1));
  EXPECT_EQ(jobs.questions, 0);
  EXPECT_EQ(pdfPages(chosen), 1);
  ASSERT_TRUE(printSheets(jobs.printer, 1));
  EXPECT_EQ(jobs.questions, 1);
}

// The file question proposes the document's name in the folder of the last PDF file: a name a file
// cannot hold is made one, a job without a name is "打印输出".
TEST(PdfPrinter, TheFileProposedIsNamedAfterTheDocument) {
  struct Case {
    QString job, file;
  };
  const Case cases[] = {{QStringLiteral("坐标列表"), QStringLiteral("坐标列表.pdf")},
                        {QStringLiteral("采矿权 转让/批复:2026"), QStringLiteral("采矿权 转让_批复_2026.pdf")},
                        {QString(), QStringLiteral("打印输出.pdf")}};
  for (const Case& c : cases) {
    const QFileInfo proposed(ProgramPrinter::proposedPdfFile(c.job));
    EXPECT_EQ(proposed.fileName(), c.file);
    EXPECT_TRUE(proposed.absoluteDir().exists()) << proposed.absolutePath().toStdString();
  }
  QTemporaryDir dir;
  PdfPrinterJobs jobs(dir.path());
  {
    PrintSession session(jobs.printer, QStringLiteral("划定矿区范围批复"));
    ASSERT_TRUE(session.beginSheet());
  }
  EXPECT_EQ(jobs.proposed.value(0), ProgramPrinter::proposedPdfFile(QStringLiteral("划定矿区范围批复")));
}
