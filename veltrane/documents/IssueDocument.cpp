/*
 * Takes a document from lookup through editing to the print preview. The two entry points differ
 * only in how they find the stored version, by case serial or by licence number; both then share
 * editStoredAndPrint, which works on their own copy of the draft.
 */
#include "veltrane/documents/IssueDocument.h"

#include "veltrane/documents/DocumentHead.h"
#include "veltrane/documents/DocumentStore.h"
#include "veltrane/documents/LayoutSession.h"
#include "veltrane/documents/gwEdit.h"

namespace documents {

namespace {

/// Takes the stored version when there is one, then edits and prints.
bool editStoredAndPrint(db::Connection& registry, PrintDesk& desk, DocumentDraft& draft,
                        const std::optional<StoredDocument>& stored, const DocumentPrint& print, QWidget* parent) {
  if (stored) {
    draft.texts = stored->texts;
    draft.drafter = stored->drafter;
    draft.signer = stored->signer;
  }
  // Must follow the copy of the stored texts, which would overwrite it; a stored heading is thus
  // always replaced by the current one for the type.
  draft.texts.head = Get_DocHead(draft.type);
  gwEdit::edit(draft, registry, parent);
  LayoutSession layouts(desk, registry);
  if (!layouts.open(parent)) return false;
  return layouts.run(parent, [&](DocumentContext& c) { return print(c, draft.texts); }) == DocumentOutcome::Done;
}

}  // namespace

bool editAndPrint(db::Connection& registry, PrintDesk& desk, DocumentDraft draft, std::optional<int> code,
                  const DocumentPrint& print, QWidget* parent) {
  const auto read = findBySerial(registry, draft.type, draft.sqxh, code);
  if (!read.ok()) {
    reportRegisterFailure(parent);
    return false;
  }
  std::optional<StoredDocument> stored = *read;
  // The lookup has already run, so a register failure is reported even for a serial below 1; only
  // a document found for it is dropped.
  if (draft.sqxh < 1) stored.reset();
  return editStoredAndPrint(registry, desk, draft, stored, print, parent);
}

bool editAndPrintForLicence(db::Connection& registry, PrintDesk& desk, DocumentDraft draft, const DocumentPrint& print,
                            QWidget* parent) {
  const auto read = findByLicence(registry, draft.type, draft.licence);
  if (!read.ok()) {
    reportRegisterFailure(parent);
    return false;
  }
  return editStoredAndPrint(registry, desk, draft, *read, print, parent);
}

}  // namespace documents
