#pragma once
// The pages of the record editors drawn as paper forms: for the mining-right editor DC_Modify the
// sheets 基本数据项 and 其他数据项, for the delineation editor DC_ModifyHD its sheet 基本数据项 (bands,
// rules, captions), and the field table of every value box of each editor, the boxes of the sketch
// page (开采深度, 极值坐标) included. Each box's tool tip is the column it shows.

#include "veridane/editing/EditorSheet.h"
#include "veridane/editing/SheetBoxes.h"

namespace veridane::editing {

SheetLayout modifyBaseSheet();
SheetLayout modifyOtherSheet();
/// The captions of the sketch page's boxes (the page draws its sketch below them).
SheetLayout modifyAreaCaptions();
/// The boxes of the sketch page: 采深上限 and 采深下限 (the first index given, and the next), 东经起,
/// 东经止, 北纬起 and 北纬止 (four indexes from extentIndex), on table page `page`.
std::vector<SheetBox> areaPageBoxes(int depthIndex, int extentIndex, int page);

/// The boxes of the editor on the pages 1 (基本数据项), 2 (其他数据项) and 4 (区域简图); table is
/// 采矿申请登记 or 项目档案. The boxes KBTxT show the change or extension row, the boxes KCTxT and
/// KCCOM the transfer row, the four CheckChange ticks the characters of 变更类型.
forms::FieldTable modifyFields(const QString& table);

/// The sheet 基本数据项 of the delineation editor, its repair row included.
SheetLayout delineationSheet();
/// The boxes of the delineation editor on its pages 1 (基本数据项) and 4 (区域简图).
forms::FieldTable delineationFields();

}  // namespace veridane::editing
