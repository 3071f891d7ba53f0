#pragma once
// Put_Excel_Grid: what a list grid of the tool shows, cell for cell, into a one-sheet .xlsx workbook
// with the tool's house formatting: the header row bold and centred, the data rows in 9-point 宋体,
// every cell bordered and wrapped, licence and serial columns kept as text, column widths from the
// grid, the alignment of the data columns by the kind of records listed.

#include <QList>
#include <QString>
#include <QStringList>

class QProgressBar;
class QWidget;

namespace veridane {

/// The grid as the export reads it: row 0 the header row.
struct GridSheet {
  QList<QStringList> rows;
  QList<int> columnWidthsTwips;
  QString fontName = QStringLiteral("宋体");
  double fontSize = 9;
  bool fontBold = false;
};

/// The cell text as written: a text holding a carriage return but no line feed followed by a carriage
/// return gets every carriage return replaced by a line feed and a carriage return.
QString excelCellText(const QString& text);

/// Writes the workbook (the file replaced only when the whole workbook was written) and says
/// "Excel表输出完成..." then, else that it failed. kind is 核对矿权性质 of the current parameter set
/// (0 or 1 the mining-right layout, others the delineation layout). The progress bar (may be null)
/// runs from 0 to the row count. True when written.
bool Put_Excel_Grid(QWidget* parent, const QString& path, const GridSheet& grid, const QString& title, qint16 kind,
                    QProgressBar* progress);

}  // namespace veridane
