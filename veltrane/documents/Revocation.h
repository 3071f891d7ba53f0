#pragma once
// The revocation of a licence after a penalty: every registered row of the licence (项目类型 above
// 1000) is copied whole into the archive (项目档案), each row's figure and attribute row leave the map
// library, and the rows leave 采矿申请登记, all in one unit of work, so a failure at any step leaves
// every store as it was. The rows are read again inside the unit, under the register's write lock:
// when another clerk revoked the licence or completed a case of it meanwhile, nothing is written. A
// licence with no registered row is refused, never reported revoked; an application in progress
// that holds the number (it was given its number, not yet completed) is never touched.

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
/// openedSerial is the 申请序号 of the licence's registered row as the window loaded it (0: not known):
/// when that row is no longer registered (another clerk ended or renumbered the right), or no row of
/// the licence is registered at all (pendingLicenceText when an application in progress holds the
/// number), nothing is written and failure says why.
RevocationOutcome Revoke_Licence(db::Connection& registry, forms::MapContext* map, const QString& licence,
                                 qint32 openedSerial = 0);

/// The message after a failed revocation.
QString revocationFailureText(const RevocationOutcome& outcome);

}  // namespace documents
