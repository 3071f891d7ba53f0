#pragma once
// Lookups in the general glossary 综合词表 (one row per 类别 and 代码 with its 名称; a row with 代码 0
// heads its category and is never listed) and in the mineral codes 矿产代码词表. Names and codes are
// always bound as parameters.

#include "common/core/db/Connection.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace glossary {

/// One mineral of the cache loaded after login.
struct MineralCode {
  qint32 category = 0;  // 矿类
  qint32 code = 0;      // 矿产代码
  QString name;         // 矿产名称, padded to 20 characters
};

/// One glossary entry of the cache loaded after login.
struct DicEntry {
  qint16 category = 0;  // 类别
  qint32 code = 0;      // 代码
  QString name;         // 名称, padded to 20 characters
};

/// The combo entries of a category in ascending 代码, heading row left out: "代码. 名称" (code trimmed,
/// name as stored) with codes, else the trimmed 名称; the failure when they cannot be read.
db::ReadResult<QStringList> dicComboEntries(db::Connection& connection, int category, bool withCode);

/// The trimmed 名称 of (category, code); "" when there is none; the failure when it cannot be read.
db::ReadResult<QString> Get_Dic_Name(db::Connection& connection, int category, int code);

/// The 代码 of (category, name); 0 when there is none; the failure when it cannot be read.
db::ReadResult<int> Get_Dic_Code(db::Connection& connection, int category, const QString& name);

/// The lookup in the cached glossary: the trimmed name of the entry whose 代码, as a decimal number,
/// equals the code text exactly ("01" does not match 1), in the category whose heading row (代码 0)
/// bears the name; "" when that category lacks the code; nullopt when no category has that heading.
std::optional<QString> dicCategoryText(const std::vector<DicEntry>& cache, const QString& category,
                                       const QString& code);

/// The trimmed name of the first cache entry whose code equals the numeric value of the text ("012"
/// finds 12); "未知" when there is none.
QString GetMineralName(const std::vector<MineralCode>& cache, const QString& mineralCode);

/// 设计规模 of the mineral code in 矿产代码词表 (the unit of a mine's design scale); "" for a blank or
/// non-numeric code and for a code that is not in the table; the failure when it cannot be read.
db::ReadResult<QString> GetDesignScaleUnit(db::Connection& connection, const QString& mineralCode);

}  // namespace glossary
