#pragma once
// The type class of a column of the register's declared structure (1 number, 2 date, 3 long text,
// 0 anything else), as the copies between databases compare them.

#include <QString>

namespace exchange {

/// The class of the table's column; -1 for a column the structure does not know.
short columnClass(const QString& table, const QString& column);

}  // namespace exchange
