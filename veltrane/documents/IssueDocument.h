#pragma once
// The road of a document from a screen that prints right after the editor (the expiry notice, the
// penalty decision): its stored version found again by case serial and type, or the screen's
// default texts; the heading; the editor; then the print preview from the edited texts.

#include "veltrane/documents/DocumentDraft.h"

#include <functional>
#include <optional>

class QWidget;

namespace db {
class Connection;
}

namespace documents {

class PrintDesk;

using DocumentPrint = std::function<DocumentOutcome(DocumentContext&, const DocumentTexts&)>;

/// The draft names the case (type, sqxh, table, licence) and holds the default texts, writer and
/// signer. A stored document of the type for sqxh (and the pending code, when given) replaces them,
/// unless sqxh is below 1. A failing lookup reports the register's failure and prints nothing.
/// Returns true when the print preview was reached.
bool editAndPrint(db::Connection& registry, PrintDesk& desk, DocumentDraft draft, std::optional<int> code,
                  const DocumentPrint& print, QWidget* parent);

/// The same with the stored document of the type found by the draft's licence number (the price
/// payment reminder, whose list carries no case serial).
bool editAndPrintForLicence(db::Connection& registry, PrintDesk& desk, DocumentDraft draft, const DocumentPrint& print,
                            QWidget* parent);

}  // namespace documents
