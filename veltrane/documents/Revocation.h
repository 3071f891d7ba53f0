#pragma once
// The revocation of a licence after a penalty: every registration row of the licence is copied whole
// into the archive (项目档案), each row's figure and attribute row leave the map library, and the rows
// leave 采矿申请登记, all in one unit of work, so a failure at any step leaves every store as it was.
// The rows are read again inside the unit, under the register's write lock: when another clerk
// revoked the licence or completed a case of it meanwhile, nothing is written.

#include "common/core/db/DbError.h"

#include <QString>

namespace forms {
struct MapContext;
}  // namespace forms

namespace db {
class Connection;
}

namespace documents {

struct RevocationOutcome {
  bool ok = false;
  int rows = 0;     // registration rows revoked
  QString failure;  // what failed (nothing was changed)
};

/// Revokes the licence. Without a map library only the register is written (in one transaction).
RevocationOutcome Revoke_Licence(db::Connection& registry, forms::MapContext* map, const QString& licence);

/// The message after a failed revocation.
QString revocationFailureText(const RevocationOutcome& outcome);

}  // namespace documents
