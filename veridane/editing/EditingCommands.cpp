/*
 * Supplies the callback with which the check list opens a record editor, choosing the editor class
 * by whether the list holds delineations.
 */
#include "veridane/editing/EditingCommands.h"

#include "forms/shell/LOADPROM.h"
#include "veridane/editing/DC_Modify.h"
#include "veridane/editing/DC_ModifyHD.h"

namespace veridane::editing {

checks::DC_Test::EditorOpener recordEditorOpener(VeridaneState& state, CheckState& checks,
                                                 RecordEditor::Services& services) {
  return [&state, &checks, &services](checks::DC_Test& list, const QString& editSerial) {
    auto loading = std::make_unique<forms::LOADPROM>(&list);
    loading->setText(QStringLiteral("正在加载数据,请等候..."));
    // The editor checks one record at a time with the check list's lookups.
    const RecordEditor::LookupsFactory lookups = list.makeLookups;
    // Owned here although the list is its parent, so each editor is destroyed when the call
    // returns, not when the list closes.
    std::unique_ptr<RecordEditor> editor;
    if (list.list().delineation())
      editor = std::make_unique<DC_ModifyHD>(state, checks, services, list.list(), lookups, &list);
    else
      editor = std::make_unique<DC_Modify>(state, checks, services, list.list(), lookups, &list);
    editor->start(editSerial);
    // The prompt must go before exec, which blocks until the editor closes.
    loading->unload();
    loading.reset();
    editor->setWindowState(Qt::WindowMaximized);
    editor->exec();
  };
}

}  // namespace veridane::editing
