/*
 * Gives the report tests a ready engine, layout database and PDF printer, and reads the printed
 * files back. The fixture's constructor turns the layout sources into a database file in its
 * temporary folder, opens it and points the printer at out.pdf. A test checks ready, calls
 * loadAndBind for one layout, prints through the context, and then inspects the file with the pdf
 * functions, which run the pdftotext and pdfinfo programs.
 */
#include "tests/veltrane/printing/ReportTestSupport.h"

#include "support/TempProgramFolder.h"
#include "veltrane/printing/LayoutDatabase.h"
#include "veltrane/printing/LayoutSource.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QRegularExpression>

std::unique_ptr<printing::PrinterCatalog> testPrinters() {
  return std::make_unique<printing::FixedPrinterCatalog>(
      QList<printing::PrinterInfo>{
          {QStringLiteral("办公室打印机"), QStringLiteral("HP LaserJet"), QStringLiteral("二楼")},
          {QStringLiteral("测试打印机"), QStringLiteral("PDF"), QStringLiteral("本机")}},
      QStringLiteral("测试打印机"));
}

// The context is built from *printer, so printer has to stay declared before context in the
// struct: members are initialised in declaration order, whatever this list says.
ReportFixture::ReportFixture()
    : printer(std::make_unique<printing::ProgramPrinter>(testPrinters())), context{engine, *printer, layouts, false} {
  const report::LayoutSourceResult sources =
      report::ReadLayoutFolder(TempProgramFolder::fixturesFolder() + QStringLiteral("/reports"));
  // A constructor cannot use the ASSERT macros, so a failure is logged and the constructor returns
  // with ready still false.
  if (!sources.ok()) {
    ADD_FAILURE() << sources.error.toStdString();
    return;
  }
  const QString path = dir.filePath(report::LayoutDatabaseName());
  const db::DbResult built = report::BuildLayoutDatabase(path, sources.layouts);
  if (!built) {
    ADD_FAILURE() << built.message.toStdString();
    return;
  }
  ready = bool(layouts.openFile(path));
  printer->setPdfOutput(pdfPath(QStringLiteral("out.pdf")));
}

QString ReportFixture::pdfPath(const QString& name) {
  const QString path = dir.filePath(name);
  printer->setPdfOutput(path);
  return path;
}

bool ReportFixture::loadAndBind(qint32 reportId) {
  engine.reportId = reportId;
  const report::EngineResult loaded = engine.LoadReport(layouts);
  if (!loaded.ok()) {
    ADD_FAILURE() << "load " << reportId << ": " << loaded.message.toStdString();
    return false;
  }
  const report::EngineResult bound = engine.BindReport();
  if (!bound.ok()) {
    ADD_FAILURE() << "bind " << reportId << ": " << bound.message.toStdString();
    return false;
  }
  return true;
}

QString pdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  // Also false when pdftotext could not be started, so a missing program looks like an empty text.
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

namespace {

QString pdfInfo(const QString& path, const QString& pattern) {
  QProcess process;
  process.start(QStringLiteral("pdfinfo"), {path});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  const QRegularExpressionMatch m =
      QRegularExpression(pattern).match(QString::fromUtf8(process.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

int pdfPageCount(const QString& path) {
  const QString pages = pdfInfo(path, QStringLiteral("Pages:\\s+(\\d+)"));
  // No match and a failed pdfinfo both arrive here as an empty string.
  return pages.isEmpty() ? -1 : pages.toInt();
}

QString pdfPageSize(const QString& path) {
  return pdfInfo(path, QStringLiteral("Page size:\\s+([0-9.]+ x [0-9.]+)"));
}
