/*
 * Turns an editor's short box rows into the forms library's field table, carrying the look and
 * behaviour letters in each field's mask, where hasFlag looks them up.
 */
#include "veridane/editing/SheetBoxes.h"

namespace veridane::editing {

forms::FieldTable sheetFieldTable(const QString& table, const std::vector<SheetBox>& boxes) {
  std::vector<forms::FieldSpec> rows;
  rows.reserve(boxes.size());
  for (const SheetBox& box : boxes) {
    forms::FieldSpec row;
    row.array = QString::fromUtf16(box.array);
    row.index = box.index;
    row.column = QString::fromUtf16(box.column);
    // The letters lie in the mask, which other rules may read as an input mask; the Custom rule
    // marks these rows as different.
    row.rule = forms::FieldRule::Custom;
    row.mask = QString::fromUtf16(box.flags);
    row.toolTip = row.column;
    row.page = box.page;
    row.maxLength = box.maxLength;
    row.rect = box.rect;
    if (row.mask.contains(u'C')) row.captionAlign = Qt::AlignHCenter;
    rows.push_back(std::move(row));
  }
  return forms::FieldTable(table, std::move(rows));
}

bool hasFlag(const forms::FieldSpec& row, QChar flag) {
  return row.mask.contains(flag);
}

}  // namespace veridane::editing
