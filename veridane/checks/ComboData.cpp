/*
 * Finds the drop-down entry that stands for a stored value and selects it.
 */
#include "veridane/checks/ComboData.h"

#include <QComboBox>

namespace veridane::checks {

int comboEntryFor(const QStringList& entries, const QString& value) {
  if (value.isEmpty()) return -1;
  const QString codeName = value + QStringLiteral(". ");
  // List order decides: "1. " is also part of "11. x", so code 1 has to stand before code 11.
  for (int i = 0; i < entries.size(); ++i) {
    const QString& entry = entries.at(i);
    if (!entry.contains(u' ')) {
      if (entry.contains(value)) return i;
    } else if (value != u"0" && entry.contains(codeName)) {
      return i;
    }
  }
  return -1;
}

void Set_Combo_Data(QComboBox* box, const QString& value) {
  QStringList entries;
  entries.reserve(box->count());
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  const int entry = comboEntryFor(entries, value);
  box->setCurrentIndex(entry);
  // Set after the index, because setCurrentIndex(-1) empties the edit field.
  if (entry < 0 && box->isEditable()) box->setEditText(value);
}

}  // namespace veridane::checks
