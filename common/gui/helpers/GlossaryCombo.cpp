#include "common/gui/helpers/GlossaryCombo.h"

#include "common/core/helpers/Glossary.h"

#include <QComboBox>

db::DbResult Fill_Combo_Dic(db::Connection& connection, int category, QComboBox* combo, bool withCode) {
  db::DbResult result;
  const QStringList entries = dicComboEntries(connection, category, withCode, &result);
  combo->clear();
  combo->addItems(entries);
  return result;
}
