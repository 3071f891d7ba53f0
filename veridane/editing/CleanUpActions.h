#pragma once
// The register repairs of the record editor's page "关联数据项", without a window: settling a
// duplicate project, archiving an expired one, rewriting an archive number in every table that
// carries it, and deleting a surplus change or extension row. Each action runs in one transaction:
// a failure changes nothing. Values are bound.

#include "common/core/db/CaseSerial.h"
#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"

#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace veridane::editing {

/// The shown project: its working table (采矿申请登记 or 项目档案), 申请序号 and 许可证号.
struct ShownProject {
  QString table;
  db::CaseSerial serial;
  QString licence;
};

/// Resolve_Duplicate. toArchive: the rows of 采矿申请登记 with this licence and 申请序号 are copied
/// into 项目档案 first; then the shown row is deleted from its working table.
db::DbResult resolveDuplicate(db::Connection& connection, const ShownProject& project, bool toArchive);

/// The open case that keeps a licence from the archive: "变更", "延续" or "转让" for a pending
/// (项目类型 below 1000) change, extension or transfer whose 原许可证号 is the licence, in that
/// order; nullopt when none; the failure when a query fails.
db::ReadResult<std::optional<QString>> openCaseOf(db::Connection& connection, const QString& licence);

/// Archive_Expired: every row of 采矿申请登记 with the licence moves into 项目档案; a project
/// without a licence moves its shown row only.
db::DbResult archiveExpired(db::Connection& connection, const ShownProject& project);

/// Get_Archive_No: the stored 项目档案号 of the licence in the working table ("" when none); the failure
/// when it cannot be read.
db::ReadResult<QString> Get_Archive_No(db::Connection& connection, const QString& table, const QString& licence);

/// Why a new archive number is refused, in the tool's words; "" when it may be written. newRight:
/// the project's 项目类型 reads "新立", whose archive number must be its licence.
QString archiveNoRefusal(const QString& newNumber, const QString& licence, bool newRight);

/// Change_Archive_No: 项目档案号 becomes the new number in every row of the ten tables that carries
/// the licence (as 许可证号 or 原许可证号, as each table keeps it).
db::DbResult changeArchiveNo(db::Connection& connection, const QString& licence, const QString& newNumber);

/// Deletes the rows of 采矿变更登记 (change) or 采矿延续登记 (extension) with the 申请序号.
db::DbResult deleteRelatedRow(db::Connection& connection, bool change, db::CaseSerial serial);

/// Delete_Project of the delineation editor: the row of 划定矿区范围 with the 申请序号. A failure is
/// returned before anything else happens, so the caller neither reports success nor drops the
/// project from its lists.
db::DbResult deleteDelineation(db::Connection& connection, db::CaseSerial serial);

}  // namespace veridane::editing
