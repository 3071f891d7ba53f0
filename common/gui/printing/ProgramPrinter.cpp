/*
 * Keeps one QPrinter pointed at the right destination. The choice comes from three strings: the
 * current device name, a fixed PDF output and the file of the current PDF job. Methods that change
 * one of them call aimDevice afterwards, which passes them to aim, where any non-empty file name
 * selects PDF output. A job on the PDF printer runs from startJob, which obtains the file, to
 * endJob, which forgets it. Paper, orientation and copies live in the QPrinter itself, so aim has
 * to carry them across a change between device and file.
 */
#include "common/gui/printing/ProgramPrinter.h"

#include "common/gui/ui/SaveFileDialog.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <utility>

namespace printing {

namespace {
// A PDF file gets the resolution of an ordinary laser printer, so that the pixel widths of the
// layouts' lines look as they do on paper.
constexpr int kPdfResolution = 600;
}  // namespace

QString pdfPrinterName() {
  return QStringLiteral("打印到 PDF 文件");
}

namespace {

PrinterInfo pdfPrinter() {
  return {pdfPrinterName(), QStringLiteral("PDF"), QStringLiteral("打印时选择文件")};
}

// The question starts in the folder of the last PDF file, at first in the user's documents.
QString& lastPdfFolder() {
  // Set on first use and then shared by all printers in the process; askPdfFile moves it after
  // each accepted file.
  static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return folder;
}

QString askPdfFile(QWidget* parent, const QString& proposed) {
  // A print command may have put up the wait cursor; the question shows the ordinary one.
  QList<QCursor> waiting;
  // Override cursors form a stack and each restore pops the top one. Prepending leaves the bottom
  // cursor first in the list, so setting them again in list order rebuilds the same stack.
  while (const QCursor* cursor = QGuiApplication::overrideCursor()) {
    waiting.prepend(*cursor);
    QGuiApplication::restoreOverrideCursor();
  }
  const QString path =
      ui::askSaveFileName(parent ? parent : QApplication::activeWindow(), QStringLiteral("打印到 PDF 文件"), proposed,
                          QStringLiteral("PDF 文件 (*.pdf)"));
  for (const QCursor& cursor : waiting) QGuiApplication::setOverrideCursor(cursor);
  if (!path.isEmpty()) lastPdfFolder() = QFileInfo(path).absolutePath();
  return path;
}

// An empty function here stands for askPdfFile, which the constructor puts in its place.
ProgramPrinter::PdfFileChooser& defaultChooser() {
  static ProgramPrinter::PdfFileChooser chooser;
  return chooser;
}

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

int availablePrinterCount() {
  // The one added is the PDF printer. This counts Qt's own list, not the catalog a ProgramPrinter
  // may have been given.
  return int(QPrinterInfo::availablePrinterNames().size()) + 1;
}

ProgramPrinter::ProgramPrinter(std::unique_ptr<PrinterCatalog> catalog)
    : mCatalog(catalog ? std::move(catalog) : std::make_unique<SystemPrinterCatalog>()),
      mPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      mChooseFile(defaultChooser() ? defaultChooser() : askPdfFile) {
  // The list ends with the PDF printer and so is never empty, which the call to first() below
  // relies on. A default name that is not in the list is ignored.
  const QList<PrinterInfo> list = printers();
  const QString preferred = mCatalog->defaultPrinterName();
  for (const PrinterInfo& p : list)
    if (!preferred.isEmpty() && p.deviceName == preferred) mDeviceName = preferred;
  if (mDeviceName.isEmpty()) mDeviceName = list.first().deviceName;
  aimDevice();
}

// Defined here because the header only forward-declares QPrinter, and unique_ptr needs the
// complete type to delete it.
ProgramPrinter::~ProgramPrinter() = default;

ProgramPrinter::PdfFileChooser ProgramPrinter::setDefaultPdfFileChooser(PdfFileChooser chooser) {
  // Printers that already exist keep their chooser, since the constructor took its own copy.
  return std::exchange(defaultChooser(), std::move(chooser));
}

QList<PrinterInfo> ProgramPrinter::printers() const {
  QList<PrinterInfo> list = mCatalog->printers();
  list.append(pdfPrinter());
  return list;
}

int ProgramPrinter::printerCount() const {
  return int(printers().size());
}

bool ProgramPrinter::isPdfPrinter() const {
  return mDeviceName == pdfPrinterName();
}

bool ProgramPrinter::makeCurrent(const QString& deviceName) {
  for (const PrinterInfo& p : printers()) {
    if (p.deviceName != deviceName) continue;
    mDeviceName = deviceName;
    // A job file left over from the PDF printer would make outputFile() non-empty, and aim would
    // then send the new printer's output into that file.
    mJobFile.clear();
    aimDevice();
    return true;
  }
  return false;
}

void ProgramPrinter::setPdfOutput(const QString& path) {
  mPdfOutput = path;
  aimDevice();
}

void ProgramPrinter::setNextJobFile(const QString& path) {
  // On a system printer a job file would divert the output into a PDF, and beside a fixed PDF
  // output it would have no effect, so both cases are ignored.
  if (!isPdfPrinter() || !mPdfOutput.isEmpty()) return;
  mJobFile = path;
  aimDevice();
}

bool ProgramPrinter::printsToFile() const {
  return !mPdfOutput.isEmpty() || isPdfPrinter();
}

QString ProgramPrinter::outputFile() const {
  return mPdfOutput.isEmpty() ? mJobFile : mPdfOutput;
}

QString ProgramPrinter::proposedPdfFile(const QString& jobName) {
  // Whitespace is trimmed and collapsed before the replacement, so " a/b:  c " becomes "a_b_
  // c.pdf".
  QString name = jobName.simplified();
  static const QRegularExpression unfit(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
  name.replace(unfit, QStringLiteral("_"));
  if (name.isEmpty()) name = QStringLiteral("打印输出");
  const QString folder = QFileInfo(lastPdfFolder()).isDir() ? lastPdfFolder() : QDir::homePath();
  return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

ProgramPrinter::JobStart ProgramPrinter::startJob(const QString& jobName) {
  mJobCancelled = false;
  // No question is needed when a fixed output is set, a system printer is current, or
  // setNextJobFile has already named the file.
  if (!mPdfOutput.isEmpty() || !isPdfPrinter() || !mJobFile.isEmpty()) return JobStart::Ready;
  // A missing chooser gives an empty path and so counts as a cancelled job.
  const QString path = mChooseFile ? mChooseFile(nullptr, proposedPdfFile(jobName)) : QString();
  mJobCancelled = path.isEmpty();
  if (mJobCancelled) return JobStart::Cancelled;
  mJobFile = path;
  aimDevice();
  return JobStart::Ready;
}

void ProgramPrinter::endJob() {
  // Without a job file there is nothing to undo; a fixed PDF output stays in force after the job.
  if (mJobFile.isEmpty()) return;
  mJobFile.clear();
  aimDevice();
}

void ProgramPrinter::aim(QPrinter& printer, const QString& deviceName, const QString& outputFile) {
  // Read before the destination changes, because the calls below can replace the page layout and
  // the number of copies.
  const QPageLayout layout = printer.pageLayout();
  const int copies = printer.copyCount();
  const bool fromDevice = printer.outputFormat() == QPrinter::NativeFormat;
  const bool toFile = !outputFile.isEmpty() || deviceName == pdfPrinterName();
  if (toFile) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(kPdfResolution);
    printer.setOutputFileName(outputFile);
    printer.setOutputFormat(QPrinter::PdfFormat);  // an empty file name falls back to the device
  } else {
    printer.setOutputFileName({});
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(deviceName);
  }
  // Output into a file or back from one keeps the job's paper and copies; another system printer
  // comes with its own.
  if (fromDevice && !toFile) return;
  printer.setPageSize(layout.pageSize());
  printer.setPageOrientation(layout.orientation());
  printer.setCopyCount(copies);
}

void ProgramPrinter::aimDevice() {
  // With a fixed PDF output the device name is left empty: the file name alone makes aim choose
  // PDF.
  aim(*mPrinter, mPdfOutput.isEmpty() ? mDeviceName : QString(), outputFile());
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
  // The reverse of pageSizeOf: after setPaperSize(13) this reports 13 again, so SetJobPaper sees
  // no difference and does not set the size anew.
  return size.id() == QPageSize::B5 ? kPaperB5 : size.windowsId();
}

bool ProgramPrinter::setPaperSize(int paperCode) {
  const QPageSize::PageSizeId id = pageSizeOf(paperCode);
  // QPageSize::id gives Custom for a number it does not know.
  if (id == QPageSize::Custom) return false;
  // The size is read back because the printer may settle on another one than was asked for.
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
  // A point is 20 twips (1440 / 72), so a printable width of 555 points gives 11100. The paint
  // rectangle already leaves out the margins.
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
