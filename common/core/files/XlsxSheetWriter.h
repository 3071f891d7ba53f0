#pragma once
// A one-sheet .xlsx workbook written through libxlsxwriter: cell texts with their style (font, size,
// bold, wrapping or shrinking, alignment, continuous border, text number format), column widths, row
// heights and the sheet's page setup.
// Nothing reaches the target file until close() has written the whole workbook: it is made beside
// the target and then renamed over it, so a failure leaves an existing file as it was.

#include <QString>
#include <memory>

namespace xlsx {

class XlsxSheetWriter {
 public:
  enum class HAlign { General, Left, Centre, Right };
  enum class VAlign { Bottom, Top, Centre };

  struct Style {
    QString fontName;  // "" keeps the workbook's default font
    double fontSize = 11;
    bool bold = false;
    bool wrap = false;
    bool shrink = false;   // a text wider than its cell is shown smaller (not with wrap)
    bool border = false;   // a continuous thin border on all four sides
    bool text = false;     // number format "@": the value stays text
    bool numbers = false;  // outside "@": a text that reads as a number is written as that number
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool operator==(const Style&) const = default;
  };

  /// How the sheet prints: the paper by its printer-driver number (9 A4, 8 A3, 12 B4; 0 keeps the
  /// spreadsheet's default), the orientation, and the number of pages wide and tall it is scaled to
  /// fit (0 and 0: printed at full size; 0 for one of them: as many as it takes that way); rows
  /// repeatFirstRow to repeatLastRow (from 0; -1: none) print at the top of every page.
  struct PageSetup {
    int paper = 0;
    bool landscape = false;
    int fitWide = 0;
    int fitTall = 0;
    int repeatFirstRow = -1;
    int repeatLastRow = -1;
    bool operator==(const PageSetup&) const = default;
  };

  /// Starts a workbook for the target path with one sheet. A sheet name the spreadsheet does not
  /// accept (too long, holding []:*?/\) leaves the default name "Sheet1".
  XlsxSheetWriter(const QString& path, const QString& sheetName);
  ~XlsxSheetWriter();
  XlsxSheetWriter(const XlsxSheetWriter&) = delete;
  XlsxSheetWriter& operator=(const XlsxSheetWriter&) = delete;

  /// False when the workbook could not be started (its error() says why).
  bool isOpen() const;
  /// The sheet name that will be written.
  QString sheetName() const;

  /// Column width in character units of the default font; row height in points (rows and columns
  /// from 0).
  void setColumnWidth(int column, double width);
  void setRowHeight(int row, double points);
  void setPageSetup(const PageSetup& page);
  /// Writes a text cell with the style.
  void writeText(int row, int column, const QString& text, const Style& style);
  /// Merges the range (corners included, from 0) into one cell holding the text; every cell of the
  /// range takes the style, so a border runs round the whole range. A range of one cell is written
  /// as writeText does.
  void mergeText(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text, const Style& style);

  /// Writes the workbook and puts it in place: true when the target file holds it.
  bool close();
  /// Why starting, a write or close() failed.
  QString error() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace xlsx
