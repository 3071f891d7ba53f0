#pragma once
// The value boxes of a record editor's pages written as short rows, turned into the forms library's
// field table. A box's column is also its tool tip; its look and behaviour come as letters in the
// field table's mask: "C" centred text, "R" read-only, "L" a combo that takes only its entries.
// Arrays ending in "COM" are combo boxes, "CheckChange" tick boxes, the rest text boxes.

#include "forms/frame/FieldTable.h"

#include <QRectF>
#include <vector>

namespace veridane::editing {

struct SheetBox {
  const char16_t* array;
  int index;
  const char16_t* column;
  int page;  // from 1
  QRectF rect;
  const char16_t* flags = u"";
  int maxLength = 0;  // typing limit; 0 none
};

/// The field table of the boxes.
forms::FieldTable sheetFieldTable(const QString& table, const std::vector<SheetBox>& boxes);

/// True when the row's mask carries the letter.
bool hasFlag(const forms::FieldSpec& row, QChar flag);

}  // namespace veridane::editing
