#pragma once
// The issuing authority's row of 参数表 as a new register gets it: the authority text (six-digit
// code, a blank, the name) and the first-run values of the other parameters. The first-use dialog
// writes it at a register's first login; an office's set-up script writes it from the authority it
// is given.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {

/// The ministry itself as an authority: its code and the name the authority text gives it.
inline const QString kMinistryCode = QStringLiteral("100000");
inline const QString kMinistryName = QStringLiteral("Ostrovar");
/// The column of 参数表 that holds the authority text.
inline const QString kAuthorityColumn = QStringLiteral("发证机关");

/// The other columns of a new 参数表 row and their first-run values (the reminders of expiry and
/// overdue acceptance on, that of payment off; the use-fee rate in yuan per km² and year, the
/// look-ahead and the acceptance period in days, as text).
inline QStringList firstRunParameterColumns() {
  return {QStringLiteral("许可证到期提示"), QStringLiteral("受理超期提示"), QStringLiteral("交款提示"),
          QStringLiteral("使用费"),         QStringLiteral("提前提示"),     QStringLiteral("受理期限")};
}
inline QVariantList firstRunParameterValues() {
  return {true, true, false, QStringLiteral("1000"), QStringLiteral("90"), QStringLiteral("40")};
}

}  // namespace db
