/*
 * Builds the rows of a field table and looks them up by box, column or submission key. The lookups
 * scan in table order and return the first match, as a pointer into the table's own rows, so it
 * must not be used after the table is gone.
 */
#include "forms/frame/FieldTable.h"

#include "common/core/db/Schema.h"

#include <algorithm>

namespace forms {

const FieldSpec* FieldTable::find(const QString& array, int index) const {
  for (const FieldSpec& row : mRows)
    if (row.index == index && row.array == array) return &row;
  return nullptr;
}

const FieldSpec* FieldTable::byColumn(const QString& column) const {
  for (const FieldSpec& row : mRows)
    if (row.column == column) return &row;
  return nullptr;
}

const FieldSpec* FieldTable::bySubmitKey(const QString& key) const {
  // Rows without a key hold an empty one; without this test an empty key would find the first of
  // them.
  for (const FieldSpec& row : mRows)
    if (!key.isEmpty() && row.submitKey == key) return &row;
  return nullptr;
}

int FieldTable::maxLength(const QString& array, int index) const {
  const FieldSpec* row = find(array, index);
  if (!row) return 0;
  // A row's own 0 is returned as it stands, meaning no limit; only kColumnSize (-1) asks the
  // schema.
  if (row->maxLength != FieldSpec::kColumnSize) return row->maxLength;
  return row->column.isEmpty() ? 0 : db::declaredSize(mTable, row->column);
}

QString FieldTable::toolTip(const QString& array, int index) const {
  const FieldSpec* row = find(array, index);
  return row ? row->toolTip : QString();
}

FieldSpec FieldRow::spec() const {
  // The values are matched by position, so their order must follow FieldSpec, where the form comes
  // before the rectangles, unlike in FieldRow. The locked flag keeps its default until lockRows
  // sets it.
  return {array,
          index,
          QString::fromUtf16(column),
          kind,
          rule,
          QString::fromUtf16(mask),
          QString::fromUtf16(caption),
          QString::fromUtf16(toolTip),
          page,
          maxLength,
          QString::fromUtf16(submitKey),
          form,
          rect,
          captionRect,
          captionAlign};
}

std::vector<FieldSpec> fieldSpecs(std::initializer_list<FieldRow> rows) {
  std::vector<FieldSpec> out;
  out.reserve(rows.size());
  for (const FieldRow& r : rows) out.push_back(r.spec());
  return out;
}

void lockRows(std::vector<FieldSpec>& rows, const QString& array, std::initializer_list<int> indices) {
  for (FieldSpec& row : rows)
    if (row.array == array && std::find(indices.begin(), indices.end(), row.index) != indices.end()) row.locked = true;
}

}  // namespace forms
