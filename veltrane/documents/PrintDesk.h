#pragma once
// What the document windows print with: the program's printer (its catalogue of installed printers
// gives the printer count), the report engine, and the shell's paper switch (paper handled by the user). The
// program keeps one; tests make their own over a fixed catalogue and a PDF file.

#include "common/gui/printing/ProgramPrinter.h"
#include "veltrane/printing/ReportEngine.h"

#include <memory>

namespace documents {

class PrintDesk {
 public:
  /// A null catalog means the printers the system has.
  explicit PrintDesk(bool& paperManual, std::unique_ptr<printing::PrinterCatalog> catalog = nullptr)
      : mPaperManual(paperManual), mPrinter(std::move(catalog)) {}

  printing::ProgramPrinter& printer() { return mPrinter; }
  report::ReportEngine& engine() { return mEngine; }
  bool& paperManual() { return mPaperManual; }
  /// The number of installed printers.
  int printerCount() const { return mPrinter.printerCount(); }

 private:
  bool& mPaperManual;
  printing::ProgramPrinter mPrinter;
  report::ReportEngine mEngine;
};

}  // namespace documents
