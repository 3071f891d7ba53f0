#pragma once
// The record editors behind the check list's 检查修改 and 数据修改: DC_Modify for 登记矿权 and 失效矿权,
// DC_ModifyHD for 划定矿区范围, each opened modally and maximised.

#include "veridane/checks/DC_Test.h"
#include "veridane/editing/RecordEditor.h"

namespace veridane {
struct VeridaneState;
struct CheckState;
}  // namespace veridane

namespace veridane::editing {

/// The check list's editor opener on a session's state and editor services (not owned: they must
/// outlive every list that holds the opener).
checks::DC_Test::EditorOpener recordEditorOpener(VeridaneState& state, CheckState& checks,
                                                 RecordEditor::Services& services);

}  // namespace veridane::editing
