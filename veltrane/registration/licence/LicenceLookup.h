#pragma once
// Finding registered and archived licences by number: the look-ups of the licence query XKZ_Query and
// the licence picker ID_SELECT, without their windows. Numbers are bound as parameters.

#include "common/core/db/Connection.h"

#include <QString>
#include <QStringList>

namespace registration {

namespace licenceno {

/// XKZ_Query.XKZ_Exist: true when 采矿申请登记 holds a registered right (项目类型 > 1000) with exactly
/// this 许可证号; the failure when that cannot be read.
db::ReadResult<bool> registeredExists(db::Connection& connection, const QString& number);

/// ID_SELECT.ID_Exist: with archive, true when 项目档案 holds this 许可证号; otherwise as
/// registeredExists. The number is compared whole, as given.
db::ReadResult<bool> pickerExists(db::Connection& connection, const QString& number, bool archive);

/// The picker's list lines (Fill_ID_List, or Fill_ID_List_Archive with archive): the licence number
/// (13 blanks for none), three blanks and the trimmed mine name, for every registered right (every
/// archived row) that has a mine name; by the two year digits ascending, then by serial descending.
/// The failure when they cannot be read.
db::ReadResult<QStringList> pickerLines(db::Connection& connection, bool archive);

/// The first line whose beginning equals the trimmed prefix (case-sensitive); -1 for none and for an
/// empty prefix.
int firstLineWithPrefix(const QStringList& lines, const QString& prefix);

/// The licence number of a picker line: the text before its first blank; "" for a line without one.
QString lineNumber(const QString& line);

}  // namespace licenceno

}  // namespace registration
