#pragma once
// Installs the record editors behind the check list's 检查修改 and 数据修改: DC_Modify for 登记矿权
// and 失效矿权, DC_ModifyHD for 划定矿区范围, each opened modally and maximised.

namespace veridane {
struct VeridaneState;
struct CheckState;
}  // namespace veridane

namespace veridane::editing {

void installRecordEditors(VeridaneState& state, CheckState& checks);

}  // namespace veridane::editing
