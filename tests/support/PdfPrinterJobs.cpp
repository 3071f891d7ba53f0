/*
 * Builds a printer over an empty printer list and scripts its file question, logging each question
 * in the public fields.
 */
#include "support/PdfPrinterJobs.h"

#include <QDir>

PdfPrinterJobs::PdfPrinterJobs(const QString& folder)
    : printer(std::make_unique<printing::FixedPrinterCatalog>(QList<printing::PrinterInfo>{}, QString())) {
  printer.setPdfFileChooser([this, folder](QWidget*, const QString& offered) {
    ++questions;
    proposed << offered;
    if (cancelNext) {
      cancelNext = false;
      return QString();
    }
    // A cancelled question uses up no number.
    files << QDir(folder).filePath(QStringLiteral("job%1.pdf").arg(files.size() + 1));
    return files.last();
  });
}
