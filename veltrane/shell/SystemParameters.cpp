/*
 * Reads the parameter row into the session state, where a Null switch ends the reading, and
 * separately moves resource-tax amounts into the price columns with one update per column pair.
 */
#include "veltrane/shell/SystemParameters.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "veltrane/session/AppState.h"

namespace veltrane {

namespace {

// A false result tells the caller to stop: target keeps its old value, and read carries the
// failure with the column's name.
bool readSwitch(const db::Record& row, const QString& column, bool& target, ParameterRead& read) {
  if (row.isNull(column)) {
    read = {false, (schema::kParameterTable + QStringLiteral(".%1 为空值")).arg(column)};
    return false;
  }
  target = row.value(column).toBool();
  return true;
}

}  // namespace

ParameterRead readParameterRow(const db::Record& row, session::AppState& state) {
  ParameterRead read;
  state.gUnitCode = db::FieldText(row, QStringLiteral("发证机关"));
  state.gUseFeeRate = db::FieldText(row, QStringLiteral("使用费"));
  // If 受理超期提示 is Null, gRemindExpiry is already set from the row, while gRemindPayment, the day
  // limits and the document numbers keep their earlier values.
  if (!readSwitch(row, QStringLiteral("许可证到期提示"), state.gRemindExpiry, read)) return read;
  if (!readSwitch(row, QStringLiteral("受理超期提示"), state.gRemindOverdue, read)) return read;
  if (!readSwitch(row, QStringLiteral("交款提示"), state.gRemindPayment, read)) return read;
  state.gAcceptDays = db::FieldText(row, QStringLiteral("受理期限"));
  state.gAheadDays = db::FieldText(row, QStringLiteral("提前提示"));
  state.gDocNo1 = db::FieldText(row, QStringLiteral("文号1"));
  state.gDocNo2 = db::FieldText(row, QStringLiteral("文号2"));
  state.gDocNo3 = db::FieldText(row, QStringLiteral("文号3"));
  return read;
}

db::DbResult moveResourceTax(db::Connection& connection) {
  const auto any = connection.scalar(QStringLiteral("select 应缴资源税 from ") + schema::kTransferTable +
                                     QStringLiteral(" where 应缴资源税>0"));
  if (!any || !any->isValid()) return any.error();
  db::DbResult result;
  db::Transaction transaction(connection);
  if (!transaction.started()) return transaction.startResult();
  static const char* const kPairs[][2] = {
      {"应缴采矿权价款", "应缴资源税"}, {"减免采矿权价款", "减免资源税"}, {"实缴采矿权价款", "实缴资源税"}};
  for (const auto& pair : kPairs) {
    const QString price = QString::fromUtf8(pair[0]);
    const QString tax = QString::fromUtf8(pair[1]);
    // Tax 500 with price Null becomes price 500 and tax 0; tax 500 with price 200 fails the where
    // clause and stays.
    result = connection.execute((QStringLiteral("update ") + schema::kTransferTable +
                                 QStringLiteral(" set %1=%2, %2=0 where %2>0 and (%1 is null or %1=0)"))
                                    .arg(price, tax));
    // An error leaves before the commit, so the pairs updated earlier are not committed either.
    if (!result) return result;
  }
  return transaction.commit();
}

}  // namespace veltrane
