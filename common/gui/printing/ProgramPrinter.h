#pragma once
// The program's printer object: the installed printers, the current one, its paper size,
// orientation, number of copies and printable area, and where its output goes (the device, or a
// PDF file). One object per program, owned by the program's shell and handed to whatever prints.
//
// The printer list always ends with the PDF printer (pdfPrinterName()), so that a machine without
// any system printer can still print: its output is a PDF file that the user names when a job
// starts (startJob()).
//
// Paper sizes are the printer drivers' paper numbers the programs use (8 = A3, 9 = A4, 12 = B4; any
// other number is read through QPageSize's Windows ids); orientations 1 = portrait (纵向) and
// 2 = landscape (横向).

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace printing {

enum PaperCode : int { PaperA3 = 8, PaperA4 = 9, PaperB4 = 12 };
enum OrientationCode : int { Portrait = 1, Landscape = 2 };

/// One installed printer as the printer dialog lists it.
struct PrinterInfo {
  QString deviceName;
  QString driverName;
  QString port;  // where the printer is ("位置")
};

/// The name under which the printer list holds the PDF printer.
QString pdfPrinterName();
/// The number of printers a program's list holds: the system's and the PDF printer.
int availablePrinterCount();

/// The installed printers. The default reads Qt's list (CUPS on Linux); tests install their own.
class PrinterCatalog {
 public:
  virtual ~PrinterCatalog() = default;
  virtual QList<PrinterInfo> printers() const = 0;
  /// The name of the system's default printer; empty when there is none.
  virtual QString defaultPrinterName() const = 0;
};

/// The printers that Qt sees.
class SystemPrinterCatalog : public PrinterCatalog {
 public:
  QList<PrinterInfo> printers() const override;
  QString defaultPrinterName() const override;
};

/// A fixed list of printers: a program whose output goes to files, and tests.
class FixedPrinterCatalog : public PrinterCatalog {
 public:
  FixedPrinterCatalog(QList<PrinterInfo> printers, QString defaultName)
      : mPrinters(std::move(printers)), mDefault(std::move(defaultName)) {}
  QList<PrinterInfo> printers() const override { return mPrinters; }
  QString defaultPrinterName() const override { return mDefault; }

 private:
  QList<PrinterInfo> mPrinters;
  QString mDefault;
};

class ProgramPrinter {
 public:
  /// Asks for the PDF file of a job on the PDF printer, proposing a file (proposedPdfFile of the job's
  /// name); an empty answer cancels the job.
  using PdfFileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
  /// The file the PDF printer proposes for a job of that name: "<name>.pdf" (characters a file name
  /// cannot hold replaced by "_"; "打印输出" without a name) in the folder of the last PDF file, at
  /// first the user's documents, or the home folder where that folder does not exist.
  static QString proposedPdfFile(const QString& jobName);
  enum class JobStart { Ready, Cancelled };

  /// A null catalog means SystemPrinterCatalog. The current printer starts as the default printer,
  /// or the first installed one, or the PDF printer when the system has none.
  explicit ProgramPrinter(std::unique_ptr<PrinterCatalog> catalog = nullptr);
  virtual ~ProgramPrinter();
  ProgramPrinter(const ProgramPrinter&) = delete;
  ProgramPrinter& operator=(const ProgramPrinter&) = delete;

  /// The system's printers followed by the PDF printer.
  QList<PrinterInfo> printers() const;
  /// The name of the system's default printer; empty when there is none.
  QString defaultPrinterName() const { return mCatalog->defaultPrinterName(); }
  /// The number of printers in the list, the PDF printer included (never 0).
  int printerCount() const;
  /// The device name of the current printer.
  QString deviceName() const { return mDeviceName; }
  bool isPdfPrinter() const;
  /// Makes the printer of that device name current; false (nothing changed) when the list holds no
  /// printer of that name.
  bool makeCurrent(const QString& deviceName);

  /// Sends all later output into this PDF file instead of the device (an empty path: the device
  /// again), whichever printer is current. The file is written when a print session ends.
  void setPdfOutput(const QString& path);
  QString pdfOutput() const { return mPdfOutput; }
  /// Replaces the question for the file of a PDF printer job. Tests script the answer here.
  void setPdfFileChooser(PdfFileChooser chooser) { mChooseFile = std::move(chooser); }
  /// The question that printers made from now on start with; an empty one restores the save dialog
  /// on the active window. Returns the one it replaces (empty for the save dialog).
  static PdfFileChooser setDefaultPdfFileChooser(PdfFileChooser chooser);
  /// Names the file of the next job on the PDF printer, which then asks for none (a print dialog that
  /// let the user choose it already).
  void setNextJobFile(const QString& path);

  /// True when the output goes into a PDF file: a PDF output is set or the PDF printer is current.
  bool printsToFile() const;
  /// The file the output goes into: the PDF output, or the file of the PDF printer's current job.
  QString outputFile() const;
  /// Starts a print job: on the PDF printer without a PDF output, asks for the job's file (Cancelled
  /// when none is given: nothing may then be printed). Ready at once on any other printer. The question
  /// proposes the job's name as the file's ("坐标列表.pdf" in the folder of the last PDF file).
  JobStart startJob(const QString& jobName = QString());
  /// Ends the job started last: the PDF printer forgets the job's file.
  void endJob();
  /// True when the last job asked for its file and got none: the callers' failure messages stay
  /// silent then, the user having cancelled.
  bool jobCancelled() const { return mJobCancelled; }

  /// The paper number of the current page size; 0 when it has none.
  virtual int paperSize() const;
  /// False when the printer refuses the size or the number is unknown; the size then stays.
  virtual bool setPaperSize(int paperCode);
  virtual int orientation() const;
  /// False for a code other than 1 and 2 or when the printer refuses.
  virtual bool setOrientation(int orientationCode);
  int copies() const;
  /// False for fewer than one copy.
  bool setCopies(int copies);

  /// The printable area of one sheet, twips (the old printer's ScaleWidth and ScaleHeight).
  double scaleWidth() const;
  double scaleHeight() const;

  /// The paper that the last SetJobPaper in automatic mode found (0 before any).
  int savedPaperSize() const { return mSavedPaperSize; }
  int savedOrientation() const { return mSavedOrientation; }
  void rememberPaper(int paperCode, int orientationCode);

  /// The Qt printer behind this object, set up for the current printer or the PDF file.
  QPrinter& device() { return *mPrinter; }

  /// Points a Qt printer at a printer of the list by its device name (the PDF printer: PDF output
  /// into no file yet), keeping its paper and copies.
  static void aim(QPrinter& printer, const QString& deviceName, const QString& outputFile = QString());

 private:
  void aimDevice();

  std::unique_ptr<PrinterCatalog> mCatalog;
  std::unique_ptr<QPrinter> mPrinter;
  QString mDeviceName;
  QString mPdfOutput;
  QString mJobFile;  // the file of the PDF printer's job
  PdfFileChooser mChooseFile;
  bool mJobCancelled = false;
  int mSavedPaperSize = 0;
  int mSavedOrientation = 0;
};

}  // namespace printing
