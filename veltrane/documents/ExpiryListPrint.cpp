/*
 * Turns the scanned rows into text lines stamped with the current date and hands them to the
 * shared text-list printing.
 */
#include "veltrane/documents/ExpiryListPrint.h"

#include "veltrane/documents/TextListPrint.h"

namespace documents {

bool printExpiryList(printing::ProgramPrinter& printer, bool paperManual, const QString& title,
                     const QList<ExpiryRow>& rows, QWidget* parent) {
  return printTextList(printer, paperManual, expiryListLines(title, rows, QDate::currentDate()), parent);
}

}  // namespace documents
