#include "veltrane/documents/IssueDocument.h"

#include "veltrane/documents/DocumentHead.h"
#include "veltrane/documents/DocumentStore.h"
#include "veltrane/documents/LayoutSession.h"
#include "veltrane/documents/gwEdit.h"

namespace documents {

bool editAndPrint(db::Connection& registry, PrintDesk& desk, DocumentDraft draft, std::optional<int> code,
                  const DocumentPrint& print, QWidget* parent) {
  db::DbResult read;
  const std::optional<StoredDocument> stored = findBySerial(registry, draft.type, draft.sqxh, code, &read);
  if (!read) {
    reportRegisterFailure(parent);
    return false;
  }
  if (stored && draft.sqxh >= 1) {
    draft.texts = stored->texts;
    draft.drafter = stored->drafter;
    draft.signer = stored->signer;
  }
  draft.texts.head = Get_DocHead(draft.type);
  gwEdit::edit(draft, registry, parent);
  LayoutSession layouts(desk, registry);
  if (!layouts.open(parent)) return false;
  return layouts.run(parent, [&](DocumentContext& c) { return print(c, draft.texts); }) == DocumentOutcome::Done;
}

}  // namespace documents
