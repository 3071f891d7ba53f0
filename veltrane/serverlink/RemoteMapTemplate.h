#pragma once
// The template remotemap.sys of the extraction database RemoteMapData.MDB: one table per remote table
// an extraction can read, named by the kind's code and the table ("ck采矿申请登记", "tk地质调查" ...),
// with the columns of the table it mirrors in their order and then Oid (the area's entity id).

#include "common/core/db/DbError.h"

#include <QStringList>

namespace db {
class Connection;
}

namespace serverlink {

/// The extraction tables, in creation order.
QStringList remoteMapTables();

/// Creates the extraction tables in an empty database file.
db::DbResult createRemoteMapTemplate(db::Connection& file);

}  // namespace serverlink
