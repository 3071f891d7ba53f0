#pragma once
// The values the tests' world is built from, spelt once: the authority, the licence numbers of its
// rights and the figure they cover. Table and column names come from schema:: (common/core/db/
// SchemaNames.h); only the tables the schema does not name are here.
//
// Plain constants built from literals: read them inside tests and helpers, not from the initialiser of
// another file's namespace-scope object.

#include <QString>

namespace testworld {

inline const QString kOfficeCode = QStringLiteral("110000");  // the authority every clerk of a test works for
inline const QString kYear = QStringLiteral("05");            // the year digits of the licences it issues

// The registered right most case tests act on, and another right beside it.
inline const QString kRightLicence = QStringLiteral("1100000510001");
inline const QString kOtherRightLicence = QStringLiteral("1100000510002");
// The licence numbers a change and an extension of that right are given.
inline const QString kChangedLicence = QStringLiteral("1100000520007");
inline const QString kExtendedLicence = QStringLiteral("1100000530007");
// The right the case screens' tests open.
inline const QString kScreenRight = QStringLiteral("4200000110001");

// One ore body of four corners in packed degrees (east 117.30-117.31, north 39.53-39.54), 850 m to
// 600 m: the figure of the registered right.
inline const QString kRightBlock = QStringLiteral(
    "1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,1,");
// The same block moved east by 0.02 degrees: where a change of the right puts it.
inline const QString kMovedRightBlock = QStringLiteral(
    "1,4,1,117.3200,39.5400,2,117.3300,39.5400,3,117.3300,39.5300,4,117.3200,39.5300,850,600,1号矿体,1,");

// A licence text written as SQL: a lookup must take it as a plain value.
inline const QString kSqlInjection = QStringLiteral("x' or '1'='1");

// Applications accepted but not yet registered (a table the schema header does not name).
inline const QString kPendingTable = QStringLiteral("采矿申请受理");

}  // namespace testworld
