#pragma once
// The structure version check of a registration database at login: the version number in
// 数据库参数.版本号 ("CK" followed by the number; the first two characters are not compared) against
// that of the empty database of the current structure in the program folder.

#include "common/core/db/Connection.h"

#include <QString>

namespace db {

/// Templates by kind: 1 探矿权.SYS (exploration), 2 采矿权.SYS (mining; the main program's), 3 油气.SYS.
QString templateFileName(int kind);

/// The version number of a 版本号 text: the leading numeric part from its third character on.
double versionNumber(const QString& versionText);

struct DbVersionCheck {
  /// False when the check could not be made (template missing or unreadable, 数据库参数 without a
  /// row, a failed query): the login warns and goes on as with the same structure. `message` says why.
  bool ok = false;
  QString message;
  /// When ok: -1 not a database of this kind (neither 数据库参数 nor 采矿申请登记), 0 same version,
  /// 1 older structure (no 数据库参数, or a lower version), 3 newer structure (a higher version).
  int result = -1;
  /// True when the database has 数据库参数 and its version was read: the caller then marks its session upgraded
  /// (the check never clears it).
  bool upgraded = false;
  QString databaseVersion;  // 版本号 of the database, as read ("" without 数据库参数)
};

/// Compares the database with the template of the kind in the program folder. The template is only
/// read, never copied or changed, so programs running at once cannot disturb each other's check.
DbVersionCheck CheckDBVersion(db::Connection& mainConnection, int kind);

}  // namespace db
