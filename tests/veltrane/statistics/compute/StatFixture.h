#pragma once
// Small registers for the statistics computations: rows of the case tables, prices, fees, and the
// mineral and glossary caches the computations read.

#include "support/RegisterDatabase.h"

#include "common/core/helpers/CodeToName.h"
#include "veltrane/statistics/compute/StatTable.h"

#include <QDate>
#include <map>
#include <string>
#include <utility>

namespace stats_test {

inline QDate day(const char* text) {
  return QDate::fromString(QString::fromUtf8(text), QStringLiteral("yyyy/MM/dd"));
}

/// A value for a date column: Null for "".
inline QVariant dateValue(const char* text) {
  return *text ? QVariant(day(text)) : QVariant();
}

/// The minerals of the tests: coal, coal-bed gas, oil, geothermal, iron, copper, lead, gold, silver,
/// rare earths, limestone for cement, a chemical mineral, mineral water and a class-70010 code no
/// column names.
inline std::vector<glossary::MineralCode> testMinerals() {
  return {{70010, 11001, "煤"},     {70010, 11005, "煤层气"}, {70010, 11003, "石油"},       {70010, 17050, "地热"},
          {70020, 22001, "铁"},     {70030, 32006, "铜"},     {70030, 32007, "铅"},         {70040, 42201, "金"},
          {70050, 42202, "银"},     {70060, 52600, "稀土"},   {70090, 83906, "水泥用灰岩"}, {70080, 72001, "磷"},
          {70110, 93001, "矿泉水"}, {70010, 11002, "油页岩"}, {70200, 99001, "未列类"}};
}

/// Expected figures: (row, column) -> text; every other cell is empty.
using Cells = std::map<std::pair<int, int>, std::string>;

/// The non-empty cells of a table.
inline Cells filledCells(const stats::StatTable& table) {
  Cells cells;
  for (int r = 0; r < table.rowCount(); ++r)
    for (int c = 0; c < table.columnCount(); ++c)
      if (!table.text(r, c).isEmpty()) cells[{r, c}] = table.text(r, c).toStdString();
  return cells;
}

}  // namespace stats_test
