#pragma once
// The print of a map sheet: the paper set-up and its checks on the program printer, then one page
// drawn in printer twips from the paper's top-left corner (full-page mode, 56.7 twips per paper
// millimetre): title, frame, ruler, map border, map, legend, list, foot labels and scale bar,
// each placed from where it stands on the composer's preview page. The printer's orientation
// after the set-up chooses the portrait or the landscape layout.

#include "veltrane/mapprint/DegreeRuler.h"
#include "veltrane/mapprint/MapSheet.h"

#include <QString>

class QPainter;
class QWidget;

namespace printing {
class ProgramPrinter;
}

namespace mapprint {

class SheetMap;

enum class SheetPrintResult {
  Printed,       // the page went out, "输出完毕！" was shown and the paper restored
  PaperRefused,  // the printer's paper or orientation differs: "打印出现错误!" was shown
  Declined,      // the clerk did not go on after the paper question
  RulerRefused,  // the extent is too large for the degree ruler: "请转为非经纬网图，然后打印！" was shown
  Failed,        // the printer could not print the page (nothing came out)
  Cancelled,     // no file was named for the PDF printer: nothing came out, the paper restored
};

class MapSheetPrinter {
 public:
  MapSheetPrinter(printing::ProgramPrinter& printer, bool paperManual) : mPrinter(printer), mPaperManual(paperManual) {}

  /// Print_Map: checks the paper, prints the page and ends with the closing message.
  SheetPrintResult Print_Map(const MapSheet& sheet, SheetMap& maps, QWidget* parent);
  /// Print_test on the program printer for the sheet's paper and orientation.
  bool Print_test(const MapSheet& sheet) const;
  /// The printer's reason when the result was Failed.
  QString error() const { return mError; }
  /// The degree ruler of the last landscape print with the ruler (its labels are kept).
  const std::optional<DegreeRuler>& degreeRuler() const { return mDegrees; }

  /// Draws the page on a painter in device pixels of a device of dpi pixels per inch, whose origin
  /// is the paper's top-left corner; portraitLayout as the printer's orientation says; degrees, the
  /// ruler of a landscape sheet with the ruler switch on.
  static void drawSheet(QPainter& painter, double dpi, const MapSheet& sheet, SheetMap& maps, bool portraitLayout,
                        const DegreeRuler* degrees = nullptr);

 private:
  /// The paper set-up and its checks; Printed means go on.
  SheetPrintResult setUpPaper(const MapSheet& sheet, QWidget* parent);

  printing::ProgramPrinter& mPrinter;
  bool mPaperManual = false;
  QString mError;
  std::optional<DegreeRuler> mDegrees;
};

}  // namespace mapprint
