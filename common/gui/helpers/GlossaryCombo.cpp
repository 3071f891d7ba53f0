/*
 * Reads the entries before clearing the combo, and hands the query's error back for the caller to
 * report.
 */
#include "common/gui/helpers/GlossaryCombo.h"

#include "common/core/helpers/Glossary.h"

#include <QComboBox>

namespace ui {

db::DbResult Fill_Combo_Dic(db::Connection& connection, int category, QComboBox* combo, bool withCode) {
  const auto entries = glossary::dicComboEntries(connection, category, withCode);
  combo->clear();
  combo->addItems(*entries);
  return entries.error();
}

}  // namespace ui
