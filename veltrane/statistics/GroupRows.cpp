/*
 * Turns rows of two code tables into labelled groups for a statistics sheet. Both readers append
 * to the result while the query runs and return its status with it, so callers must test that
 * status before taking the rows as complete.
 */
#include "veltrane/statistics/GroupRows.h"

#include "common/core/db/Connection.h"
#include "common/core/db/Record.h"
#include "common/core/db/SchemaNames.h"

namespace statistics {

GroupRows readEconomicTypes(db::Connection& connection) {
  GroupRows out;
  out.result =
      connection.forEachRow(QStringLiteral("select * from ") + schema::kGlossaryTable +
                                QStringLiteral(" where 类别 = 1 and 代码 > 0 order by 代码"),
                            [&out](const db::Record& r) {
                              const int code = r.value(QStringLiteral("代码")).toInt();
                              // Codes that are not multiples of ten are passed over. The number
                              // comes from the rows kept so far, so codes 10, 11 and 20 give
                              // labels starting "1." and "2." without a gap.
                              if (code % 10 == 0) {
                                out.rows.push_back({QString::number(out.rows.size() + 1) + QStringLiteral(".") +
                                                        r.text(QStringLiteral("名称")).trimmed(),
                                                    QString::number(code)});
                              }
                              return true;
                            });
  return out;
}

GroupRows readProvinces(db::Connection& connection) {
  GroupRows out;
  // The codes are compared as text, which matches numeric order because they have equal length.
  const QString provinces = QStringLiteral("select * from ") + schema::kDistrictCodeTable +
                            QStringLiteral(" where RIGHT(代码,4)='0000' AND 代码<'700000' order by 代码");
  out.result = connection.forEachRow(provinces, [&out](const db::Record& r) {
    const QString code = r.text(QStringLiteral("代码")).trimmed();
    const QString name = r.text(QStringLiteral("名称")).trimmed();
    const QString key = code.left(2);
    // Two characters are the default, and the tests below override it where that would cut the
    // name short: 内蒙古自治区 would become 内蒙.
    QString label = name.left(2);
    if (key == QStringLiteral("10")) label = name;
    if (key == QStringLiteral("15") || key == QStringLiteral("23")) label = name.left(3);
    out.rows.push_back({label, key});
    return true;
  });
  return out;
}

}  // namespace statistics
