/*
 * Turns one of two constant column tables into a CheckSheetColumns. Init_Columns sets the fonts
 * and the row height and picks the table; enterColumns copies it from array positions counted from
 * 0 to vector positions counted from 1. The sketch column is found by its caption, so the text in
 * both tables and the constant compared with it have to stay equal.
 */
#include "veridane/lists/CheckSheetColumns.h"

namespace veridane::lists {

namespace {

struct ColumnDef {
  const char* caption;  // "\r" between the two lines of a caption
  float width;          // mm
  int source;           // column of the reconciliation list, 0 none
  int alignment;        // 1 left and vertically centred, 4 centred
};

const ColumnDef kRegistrationColumns[] = {
    {"序\r号", 8, 0, 4},
    {"申请\r序号", 15, 1, 4},
    {"许可证号", 22, 2, 4},
    {"矿山名称", 35, 3, 1},
    {"申请人", 30, 4, 1},
    {"开采\r主矿种", 15, 6, 1},
    {"面积(Km2)", 12, 16, 4},
    {"有效期限", 10, 8, 4},
    {"有效期起", 18, 9, 4},
    {"有效期止", 18, 10, 4},
    {"经济\r类型", 15, 7, 4},
    {"总储量", 15, 0, 4},
    {"采矿权\r取得方式", 18, 0, 4},
    {"勘查许可证号", 18, 0, 4},
    {"价款\r处置方式", 18, 0, 4},
    {"总价款", 15, 0, 4},
    {"设计\r年限", 12, 11, 4},
    {"设计\r规模", 12, 12, 4},
    {"开采\r方式", 15, 13, 4},
    {"项目\r类型", 10, 19, 4},
    {"原许可证号", 22, 14, 4},
    {"项目档案号", 22, 15, 4},
    {"区域简图", 25, 21, 1},
};

const ColumnDef kDelineationColumns[] = {
    {"序\r号", 8, 0, 4},
    {"申请\r序号", 15, 1, 4},
    {"矿区名称", 55, 2, 1},
    {"申请人", 50, 3, 1},
    {"电话", 18, 15, 1},
    {"地址", 50, 16, 1},
    {"邮编", 15, 17, 4},
    {"开采\r主矿种", 18, 4, 4},
    {"面积(Km2)", 18, 10, 4},
    {"保留\r期限", 12, 5, 4},
    {"有效期起", 18, 6, 4},
    {"有效期止", 18, 7, 4},
    {"规划\r规模", 18, 8, 4},
    {"规划生产\r能力", 25, 9, 4},
    {"关联\r许可证号", 22, 18, 4},
    {"区域简图", 25, 14, 1},
    {"", 0, 0, 4},  // part of the grids, with no width, caption or source
};

const QString kSketchCaption = QStringLiteral("区域简图");

template <std::size_t N>
void enterColumns(CheckSheetColumns& table, const ColumnDef (&defs)[N]) {
  table.ColCount = int(N);
  // One element more than there are columns, so that k can index from 1; element 0 of the widths
  // starts at zero because the loop adds up the total there.
  table.ColWidths = QVector<float>(table.ColCount + 1, 0.0f);
  table.ColCaptions = QVector<QString>(table.ColCount + 1);
  table.ColSources = QVector<int>(table.ColCount + 1, 0);
  table.ColAlignments = QVector<int>(table.ColCount + 1, 4);
  for (int k = 1; k <= table.ColCount; ++k) {
    const ColumnDef& def = defs[k - 1];
    table.ColCaptions[k] = QString::fromUtf8(def.caption);
    table.ColWidths[k] = def.width;
    table.ColSources[k] = def.source;
    table.ColAlignments[k] = def.alignment;
    // Gives grid column 22, the last, for registrations and 15 for delineations, which have one
    // more column behind it; without a match it would stay 0, the number column.
    if (table.ColCaptions[k] == kSketchCaption) table.SketchCol = k - 1;
    // The total comes to 400 mm for registrations and 385 mm for delineations.
    table.ColWidths[0] += def.width;
  }
}

}  // namespace

CheckSheetColumns Init_Columns(bool delineation) {
  CheckSheetColumns table;
  table.ListFonts[0] = ListFont{QStringLiteral("黑体"), 22.0f, true};
  table.ListFonts[1] = ListFont{QStringLiteral("宋体"), 9.0f, false};
  if (delineation)
    enterColumns(table, kDelineationColumns);
  else
    enterColumns(table, kRegistrationColumns);
  table.RowUnit = 10;
  return table;
}

}  // namespace veridane::lists
