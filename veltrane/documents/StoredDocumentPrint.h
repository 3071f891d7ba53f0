#pragma once
// Printing a stored document of the register again exactly as it was saved (Print_Doc): the layout
// comes from the document type (Get_ReportNo), the values from the stored texts.

#include "veltrane/printing/documents/DocumentCase.h"

#include <QDate>

namespace documents {

/// The number (tReport.ID) of the layout of a document type; 0 for a type without one.
int Get_ReportNo(const QString& type);

/// A stored document as the browser hands it to the print: its type, texts and issue date.
struct StoredPrint {
  QString type;
  DocumentTexts texts;  // heading (already defaulted), number, copy-to line, body; date unused
  QDate issued;         // invalid for an empty 发文时间: the date slot stays empty
};

/// Print_Doc: slots 1 number, 2 body, 3 date in Chinese numerals, 4 copy-to line, 10 heading, then
/// the layout of the type on A4 portrait in the print preview.
report::ReportOutcome Print_Doc(DocumentContext& context, const StoredPrint& document);

}  // namespace documents
