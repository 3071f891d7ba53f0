#pragma once
// The group rows of a statistics body read from the code tables: the economic types (综合词表,
// category 1, codes that are multiples of 10) and the province-level divisions (行政区代码).

#include "common/core/db/DbError.h"

#include <QString>
#include <QVector>

namespace db {
class Connection;
}

namespace statistics {

struct GroupRow {
  QString label;
  QString key;  // the economic-type code, or the province's two-digit prefix
};

struct GroupRows {
  QVector<GroupRow> rows;
  db::DbResult result;  // a failed read keeps the rows read before the failure
};

/// "1.国有", "2.集体" ...: the row number, "." and the type's name, keyed by its code.
GroupRows readEconomicTypes(db::Connection& connection);
/// The divisions whose code ends in 0000 below 700000, in code order, labelled by their name's first
/// two characters (three for the prefixes 15 and 23, the whole name for 10).
GroupRows readProvinces(db::Connection& connection);

}  // namespace statistics
