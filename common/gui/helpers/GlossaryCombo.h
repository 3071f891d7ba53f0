#pragma once
// Filling a combo box from the general glossary 综合词表.

#include "common/core/db/Connection.h"

class QComboBox;

namespace ui {

/// Clears the combo and adds the entries of the category in ascending 代码 (dicComboEntries): "代码.
/// 名称" with codes, else the name alone. The result of the query is returned; on failure the combo
/// is left empty.
db::DbResult Fill_Combo_Dic(db::Connection& connection, int category, QComboBox* combo, bool withCode);

}  // namespace ui
