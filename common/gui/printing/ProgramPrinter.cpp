#include "common/gui/printing/ProgramPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace printing {

namespace {
// A PDF file gets the resolution of an ordinary laser printer, so that the pixel widths of the
// layouts' lines look as they do on paper.
constexpr int kPdfResolution = 600;
}  // namespace

QList<PrinterInfo> SystemPrinterCatalog::printers() const {
  QList<PrinterInfo> list;
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
    list.append({info.printerName(), info.makeAndModel(), info.location()});
  return list;
}

QString SystemPrinterCatalog::defaultPrinterName() const {
  return QPrinterInfo::defaultPrinterName();
}

ProgramPrinter::ProgramPrinter(std::unique_ptr<PrinterCatalog> catalog)
    : mCatalog(catalog ? std::move(catalog) : std::make_unique<SystemPrinterCatalog>()),
      mPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  const QList<PrinterInfo> list = mCatalog->printers();
  const QString preferred = mCatalog->defaultPrinterName();
  for (const PrinterInfo& p : list)
    if (p.deviceName == preferred) mDeviceName = preferred;
  if (mDeviceName.isEmpty() && !list.isEmpty()) mDeviceName = list.first().deviceName;
  if (!mDeviceName.isEmpty()) mPrinter->setPrinterName(mDeviceName);
}

ProgramPrinter::~ProgramPrinter() = default;

int ProgramPrinter::printerCount() const {
  return int(mCatalog->printers().size());
}

bool ProgramPrinter::makeCurrent(const QString& deviceName) {
  for (const PrinterInfo& p : mCatalog->printers()) {
    if (p.deviceName != deviceName) continue;
    mDeviceName = deviceName;
    if (mPdfOutput.isEmpty()) mPrinter->setPrinterName(deviceName);
    return true;
  }
  return false;
}

void ProgramPrinter::setPdfOutput(const QString& path) {
  mPdfOutput = path;
  const QPageLayout layout = mPrinter->pageLayout();
  const int copies = mPrinter->copyCount();
  if (path.isEmpty()) {
    mPrinter->setOutputFileName({});
    if (!mDeviceName.isEmpty()) mPrinter->setPrinterName(mDeviceName);
  } else {
    mPrinter->setOutputFormat(QPrinter::PdfFormat);
    mPrinter->setResolution(kPdfResolution);
    mPrinter->setOutputFileName(path);
  }
  // Switching the output keeps the job's paper and copies.
  mPrinter->setPageSize(layout.pageSize());
  mPrinter->setPageOrientation(layout.orientation());
  mPrinter->setCopyCount(copies);
}

namespace {
// The drivers' paper 13 is B5 of 176 × 250 mm; Qt reads Windows id 13 as JIS B5 (182 × 257).
constexpr int kPaperB5 = 13;

QPageSize::PageSizeId pageSizeOf(int paperCode) {
  return paperCode == kPaperB5 ? QPageSize::B5 : QPageSize::id(paperCode);
}
}  // namespace

int ProgramPrinter::paperSize() const {
  const QPageSize size = mPrinter->pageLayout().pageSize();
  return size.id() == QPageSize::B5 ? kPaperB5 : size.windowsId();
}

bool ProgramPrinter::setPaperSize(int paperCode) {
  const QPageSize::PageSizeId id = pageSizeOf(paperCode);
  if (id == QPageSize::Custom) return false;
  return mPrinter->setPageSize(QPageSize(id)) && mPrinter->pageLayout().pageSize().id() == id;
}

int ProgramPrinter::orientation() const {
  return mPrinter->pageLayout().orientation() == QPageLayout::Landscape ? Landscape : Portrait;
}

bool ProgramPrinter::setOrientation(int orientationCode) {
  if (orientationCode != Portrait && orientationCode != Landscape) return false;
  return mPrinter->setPageOrientation(orientationCode == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int ProgramPrinter::copies() const {
  return mPrinter->copyCount();
}

bool ProgramPrinter::setCopies(int copies) {
  if (copies < 1) return false;
  mPrinter->setCopyCount(copies);
  return true;
}

double ProgramPrinter::scaleWidth() const {
  return mPrinter->pageLayout().paintRect(QPageLayout::Point).width() * 20.0;
}

double ProgramPrinter::scaleHeight() const {
  return mPrinter->pageLayout().paintRect(QPageLayout::Point).height() * 20.0;
}

void ProgramPrinter::rememberPaper(int paperCode, int orientationCode) {
  mSavedPaperSize = paperCode;
  mSavedOrientation = orientationCode;
}

}  // namespace printing
