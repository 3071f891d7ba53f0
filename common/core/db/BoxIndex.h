#pragma once
// The spatial index over the stored bounding boxes (东经起, 东经止, 北纬起, 北纬止, decimal degrees) of
// the case tables, and the box query that the overlap checks run through it.
//
// On a database file the index is an R*Tree table "_box_<table>" kept by triggers on the table; on
// PostgreSQL a GiST index on the box expression. The index holds, for every row, the box spanned by
// its two values per axis; an axis with a Null or non-numeric value spans everything. A query takes
// its candidates from the index and then applies the exact stored-box condition, so it returns the
// same rows as the condition alone, in the order of a plain scan of the table.

#include "common/core/db/DbError.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SqlDialect.h"

#include <QString>
#include <QStringList>

namespace db {

class Connection;

/// A box in decimal degrees, in the stored order 东经起, 东经止, 北纬起, 北纬止.
struct StoredBox {
  double e1 = 0;
  double e2 = 0;
  double n1 = 0;
  double n2 = 0;
};

/// The statements that make the index of a table with the four box columns (creation and, on a
/// database file, the triggers); empty for a table without them.
QStringList createBoxIndexSql(const TableDef& table, Dialect dialect);

/// The stored-box condition: on each axis the row's box encloses the given box or has an edge inside
/// it, the numbers written in general form. Starts with " where ".
QString boxCondition(const StoredBox& box);

/// Makes sure the index of a declared table exists, building it (and filling it from the rows) for
/// an older database that lacks it. False when the table has no declared index, when whether it has
/// one cannot be read, or when it could not be built; the caller then queries without it.
bool ensureBoxIndex(Connection& connection, const QString& table);

/// "select <columns> from <table>" with the stored-box condition, through the index when the table
/// has one (ensureBoxIndex), else the condition alone. table and columns are names of the program's
/// own, never user text.
QString boxQuery(Connection& connection, const QString& table, const StoredBox& box,
                 const QString& columns = QStringLiteral("*"));

}  // namespace db
