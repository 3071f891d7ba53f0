#pragma once
// The text a result grid shows for a value of a query: codes decoded into names (项目类型, 经济类型,
// the minerals), packed degrees for the extent columns, dates as " yyyy/mm/dd", tabs removed. The
// record picker and the database query screen decode a few columns differently (CellRules).

#include "common/core/db/ColumnInfo.h"
#include "common/core/helpers/Glossary.h"

#include <QVariant>
#include <vector>

namespace query {

enum class CellRules {
  Picker,      // the record picker: extent columns in packed degrees, 项目类型 1010 to 1060
  QueryScreen  // the database query screen: also 勘查矿种, 国内国外 and 委托办理
};

struct CellCaches {
  const std::vector<glossary::MineralCode>* minerals = nullptr;  // the mineral codes read at login
  const std::vector<glossary::DicEntry>* glossary = nullptr;     // the glossary read at login
};

/// The cell text of a value of the column. Null values give "" in every column; a 项目类型 code
/// without a name is shown as its number.
QString cellText(CellRules rules, const db::ColumnInfo& column, const QVariant& value, const CellCaches& caches);

/// The trimmed name of the glossary entry of the category named `category` (its heading entry with
/// 代码 0) whose 代码 is the value; " " when there is none.
QString glossaryCellName(const std::vector<glossary::DicEntry>& glossary, const QString& category, qint64 code);

}  // namespace query
