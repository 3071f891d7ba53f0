#pragma once
// The lookups that name a project's duplicates on the clean-up page: rows sharing its licence (the
// same first eight and last four characters, in the working table and in the other of 采矿申请登记
// and 项目档案), its 矿山名称 or its 申请序号. Each gives one line per row, "[table],licence" and
// CR LF; "" when there is none or the lookup fails. Values are bound.

#include "common/core/db/ReadResults.h"

#include <QString>

namespace db {
class Connection;
}

namespace veridane::editing {

// Each gives the failure when the rows cannot be read.

/// Find_Dup_Licence: in the working table only when it holds more than one such row, every row but
/// the first whose 许可证号 is the licence itself; then every such row of the other table.
db::ReadResult<QString> Find_Dup_Licence(db::Connection& connection, const QString& table, const QString& licence);
/// Find_Dup_Name: the rows of the working table with the name and another licence.
db::ReadResult<QString> Find_Dup_Name(db::Connection& connection, const QString& table, const QString& name,
                                      const QString& licence);
/// Find_Dup_Serial: the rows of the working table with the 申请序号 and another licence.
db::ReadResult<QString> Find_Dup_Serial(db::Connection& connection, const QString& table, const QString& serial,
                                        const QString& licence);

}  // namespace veridane::editing
