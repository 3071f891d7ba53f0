#pragma once
// The pages of the mining-right editor DC_Modify drawn as paper forms: the sheets 基本数据项 and
// 其他数据项 (bands, rules, captions) and the field table of every value box of the editor, the
// boxes of the sketch page (开采深度, 极值坐标) included. Each box's tool tip is the column it shows.

#include "veridane/editing/EditorSheet.h"

namespace editing {

SheetLayout modifyBaseSheet();
SheetLayout modifyOtherSheet();
/// The captions of the sketch page's boxes (the page draws its sketch below them).
SheetLayout modifyAreaCaptions();
/// The boxes of the editor on the pages 1 (基本数据项), 2 (其他数据项) and 4 (区域简图); table is
/// 采矿申请登记 or 项目档案. The boxes KBTxT show the change or extension row, the boxes KCTxT and
/// KCCOM the transfer row, the four CheckChange ticks the characters of 变更类型.
FieldTable modifyFields(const QString& table);

}  // namespace editing
