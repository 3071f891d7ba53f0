#pragma once
// The spreadsheet export of a paged list (the viewer's SAVE button): the title, the first heading
// and every page's body one below the other in one worksheet of a new .xlsx workbook, set up to print
// as the list prints: its paper and orientation, one page wide, the heading on every page.

#include "common/core/files/XlsxSheetWriter.h"
#include "veridane/lists/ListDocument.h"
#include "veridane/lists/ListSettings.h"

#include <QVector>
#include <functional>

class QProgressBar;
class QWidget;

namespace veridane::lists {

/// The whole SAVE flow: the save dialog, the overwrite question, the export and its closing
/// message. The sheet name is the title grid's first cell without its blanks.
/// `progress` (the window's progress bar) is shown while the rows are written and hidden after.
void saveListWorkbook(QWidget* parent, const ListDocument& doc, ListKind kind, QProgressBar* progress = nullptr);

/// Put_Excel_File_Mul: writes the workbook; false with `error` when it could not be written, and
/// a file that stood there is then left as it was.
bool Put_Excel_File_Mul(const ListDocument& doc, ListKind kind, const QString& path, const QString& sheetName,
                        QString* error, const std::function<void(int done, int total)>& progress = {});

/// The export and its closing message: "Excel表输出完成..." when the workbook was written, else
/// why it failed. The sheet name is the title grid's first cell without its blanks.
bool exportListWorkbook(QWidget* parent, const ListDocument& doc, ListKind kind, const QString& path,
                        QProgressBar* progress = nullptr);

/// The page set-up of the list's workbook: the list's paper (A3 when its longer side is over 20000
/// twips, else A4) and orientation, scaled to one page wide.
xlsx::XlsxSheetWriter::PageSetup listPageSetup(const ListDocument& doc);

/// The body columns whose cells take the text format "@": by the heading ("许可证号", "原许可证号",
/// "申请序号", "项目档案号") when heading and body have the same columns, else those whose first body
/// cell has the shape of a licence number (13 characters, numeric, no ".").
QVector<bool> listTextColumns(const ListDocument& doc);

}  // namespace veridane::lists
