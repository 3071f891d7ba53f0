#pragma once
// The program's printer object: the installed printers, the current one, its paper size,
// orientation, number of copies and printable area, and where its output goes (the device, or a
// PDF file). One object per program, owned by the program's shell and handed to whatever prints.
//
// Paper sizes are the printer drivers' paper numbers the programs use (8 = A3, 9 = A4, 12 = B4; any
// other number is read through QPageSize's Windows ids); orientations 1 = portrait (纵向) and
// 2 = landscape (横向).

#include <QList>
#include <QString>
#include <memory>

class QPrinter;

namespace printing {

enum PaperCode : int { PaperA3 = 8, PaperA4 = 9, PaperB4 = 12 };
enum OrientationCode : int { Portrait = 1, Landscape = 2 };

/// One installed printer as the printer dialog lists it.
struct PrinterInfo {
  QString deviceName;
  QString driverName;
  QString port;  // where the printer is ("位置")
};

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
  /// A null catalog means SystemPrinterCatalog. The current printer starts as the default printer,
  /// or the first installed one.
  explicit ProgramPrinter(std::unique_ptr<PrinterCatalog> catalog = nullptr);
  virtual ~ProgramPrinter();
  ProgramPrinter(const ProgramPrinter&) = delete;
  ProgramPrinter& operator=(const ProgramPrinter&) = delete;

  const PrinterCatalog& catalog() const { return *mCatalog; }
  /// The number of installed printers (0: nothing can be printed or previewed).
  int printerCount() const;
  /// The device name of the current printer; empty when none is installed.
  QString deviceName() const { return mDeviceName; }
  /// Makes the installed printer of that device name current; false (nothing changed) when no
  /// installed printer has that name.
  bool makeCurrent(const QString& deviceName);

  /// Sends all later output into this PDF file instead of the device (an empty path: the device
  /// again). The file is written when a print session ends.
  void setPdfOutput(const QString& path);
  QString pdfOutput() const { return mPdfOutput; }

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

 private:
  std::unique_ptr<PrinterCatalog> mCatalog;
  std::unique_ptr<QPrinter> mPrinter;
  QString mDeviceName;
  QString mPdfOutput;
  int mSavedPaperSize = 0;
  int mSavedOrientation = 0;
};

}  // namespace printing
