#pragma once
// The system parameters of the single row of 参数表, the structure version, the resource-tax move of
// old transfer rows, and the code caches built after the login.

#include "common/core/db/Connection.h"
#include "common/core/helpers/Glossary.h"
#include "forms/shell/DatabaseLogin.h"

#include <QString>
#include <vector>

namespace session {
struct AppState;
}

namespace veltrane {

/// The ten parameter columns in the order they are read: 发证机关, 使用费, 许可证到期提示, 受理超期提示,
/// 交款提示, 受理期限, 提前提示, 文号1, 文号2, 文号3. Texts are read null-safe; a switch that is Null stops
/// the reading at that column (the columns before it are taken) and the result says so.
struct ParameterRead {
  bool ok = true;
  QString failure;
};
ParameterRead readParameterRow(const db::Record& row, session::AppState& state);

/// Moves the resource-tax amounts of 采矿转让登记 (应缴, 减免, 实缴资源税) into the price columns of a
/// database below structure version 3.2, when some row still has 应缴资源税 > 0. An amount moves only
/// into a price column that is still empty (Null or 0), and its tax column is then set to 0; rows
/// whose price is already entered are left as they are. All in one transaction.
db::DbResult moveResourceTax(db::Connection& connection);

}  // namespace veltrane
