#pragma once
// The spreadsheet export of a paged list (the viewer's SAVE button): the title, the first heading
// and every page's body one below the other in the first worksheet of a copy of tkres.sys.

#include "veridane/lists/ListDocument.h"
#include "veridane/lists/ListSettings.h"

class QWidget;

namespace lists {

/// The whole SAVE flow: the save dialog, the overwrite question, the export and its closing
/// message. The sheet name is the title grid's first cell without its blanks.
void saveListWorkbook(QWidget* parent, const ListDocument& doc, ListKind kind);

/// Put_Excel_File_Mul: writes the workbook; false with `error` when it could not be written, and
/// a file that stood there is then left as it was.
bool Put_Excel_File_Mul(const ListDocument& doc, ListKind kind, const QString& path, const QString& sheetName,
                        QString* error);

}  // namespace lists
