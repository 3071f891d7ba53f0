#pragma once
// The text a reader of exported or remote data is shown for a stored code: the kind and state of a
// case, a mineral, a yes/no flag or an entry of the general glossary, chosen by the column's name.

#include "common/core/helpers/Glossary.h"

#include <QString>
#include <optional>
#include <vector>

namespace glossary {

/// The kind of right a decoded record belongs to.
enum class RightKind : qint16 { Exploration = 1, Mining = 2, OilAndGas = 3 };

/// The login caches the decoding reads.
struct CodeCaches {
  const std::vector<DicEntry>& dic;          // the glossary read at login, in the order 类别, 代码
  const std::vector<MineralCode>& minerals;  // the mineral codes read at login
};

/// The word of one of the four two-valued columns (国内国外 涉外/自营, 勘查开采 开采/勘查, 缴费状态
/// 已缴/待缴 on the code's leading number 1; 委托办理 否 on 0, else 是); nullopt for any other column.
std::optional<QString> switchColumnText(const QString& column, const QString& code);

/// Code_To_Name: the name of a code. kind is the kind of right (1, 2, 3; other numbers decode
/// 项目类型 as ""); columnName may carry trailing NUL characters (as a dBASE field name does); code is
/// the stored value as text ("" for Null). Mineral columns by the mineral cache ("石油天然气" for
/// 11034, "未知" when uncached); 项目类型 by the kind's own table (unknown codes unchanged); 国内国外,
/// 勘查开采, 缴费状态, 委托办理 by their two words; any other column by the glossary category headed
/// by its name (主管部门 reads 部门代码, 区域类别 国家规划区域类别): "" when the category lacks the
/// code, the code unchanged when no category has that heading.
QString Code_To_Name(qint16 kind, const QString& columnName, const QString& code, const CodeCaches& caches);

}  // namespace glossary
