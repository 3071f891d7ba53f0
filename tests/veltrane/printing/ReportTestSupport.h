#pragma once
// Helpers of the report engine tests: the fixture layouts built into a layout database, a printer
// that writes PDF files, and the text and page count of a PDF file.

#include "common/core/db/Connection.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "veltrane/printing/ReportContext.h"
#include "veltrane/printing/ReportEngine.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

/// A layout database made from tests/fixtures/reports/*.layout in a temporary folder, open, with an
/// engine, a PDF printer ("测试打印机", the default of two installed printers) and a context over them.
struct ReportFixture {
  ReportFixture();
  QTemporaryDir dir;
  db::Connection layouts;
  report::ReportEngine engine;
  std::unique_ptr<printing::ProgramPrinter> printer;
  report::ReportContext context;
  bool ready = false;  // the database was built and opened

  /// A path in the temporary folder for a PDF file; the printer's output goes there.
  QString pdfPath(const QString& name);
  /// Loads and binds the layout of that ID; false with the reason in the test log.
  bool loadAndBind(qint32 reportId);
};

/// Two printers, "测试打印机" the default.
std::unique_ptr<printing::PrinterCatalog> testPrinters();

/// The text of a PDF file through pdftotext (pages separated by form feeds), as it stands.
QString pdfText(const QString& path);
/// The number of pages of a PDF file (pdfinfo); -1 when it cannot be read.
int pdfPageCount(const QString& path);
/// The size of the first page in points, "595 x 842" for A4 portrait; empty when it cannot be read.
QString pdfPageSize(const QString& path);
