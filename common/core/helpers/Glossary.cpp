/*
 * Answers glossary questions in two ways: by parameterised queries on the connection, and by scans
 * of lists already loaded. A failed query passes its error on, while a query without rows gives an
 * empty text or 0, so callers can tell the two apart. Names are padded in the lists, hence the
 * trimming before they are compared or returned.
 */
#include "common/core/helpers/Glossary.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"

#include <cmath>

namespace glossary {

namespace {

// A numeric code text as a value to bind: an integer when it is whole.
QVariant codeValue(double code) {
  // The bound 9e15 lies below 2^53 (about 9.007e15), so the whole doubles converted here are exact
  // and the cast cannot overflow.
  if (std::floor(code) == code && std::abs(code) < 9e15) return qlonglong(code);
  return code;
}

}  // namespace

db::ReadResult<QStringList> dicComboEntries(db::Connection& connection, int category, bool withCode) {
  const auto rows = connection.query(QStringLiteral("select * from ") + schema::kGlossaryTable +
                                         QStringLiteral(" where 类别 = ? and 代码 > 0 order by 代码"),
                                     {category});
  if (!rows) return rows.error();
  QStringList entries;
  for (const db::Record& row : rows) {
    const QString name = db::FieldText(row, QStringLiteral("名称"));
    entries << (withCode ? strings::TrimBlanks(db::FieldText(row, QStringLiteral("代码"))) + QStringLiteral(". ") + name
                         : strings::TrimBlanks(name));
  }
  return entries;
}

db::ReadResult<QString> Get_Dic_Name(db::Connection& connection, int category, int code) {
  const auto rows = connection.query(
      QStringLiteral("select * from ") + schema::kGlossaryTable + QStringLiteral(" where 类别 = ? and 代码 = ?"),
      {category, code});
  if (!rows) return rows.error();
  return rows.isEmpty() ? QString() : strings::TrimBlanks(db::FieldText(rows.at(0), QStringLiteral("名称")));
}

db::ReadResult<int> Get_Dic_Code(db::Connection& connection, int category, const QString& name) {
  const auto rows = connection.query(
      QStringLiteral("select * from ") + schema::kGlossaryTable + QStringLiteral(" where 类别 = ? and 名称 = ?"),
      {category, name});
  if (!rows) return rows.error();
  if (rows.isEmpty()) return 0;
  // A code that does not convert to a long gives 0, the same answer as a name that is not found.
  return vb::cLng(rows.at(0).number(QStringLiteral("代码"))).value_or(0);
}

// Relies on the order of the cache: a heading (code 0) must stand directly before the entries of
// its category. The first loop finds the heading by its trimmed name, the second reads on until
// the next heading. With codes 0, 1, 2, 0, 1 and the first heading wanted, code "2" is found at
// index 2, while "3" stops at index 3 and gives "".
std::optional<QString> dicCategoryText(const std::vector<DicEntry>& cache, const QString& category,
                                       const QString& code) {
  size_t i = 0;
  while (i < cache.size() && !(cache[i].code == 0 && strings::TrimBlanks(cache[i].name) == category)) ++i;
  if (i == cache.size()) return std::nullopt;
  for (++i; i < cache.size(); ++i) {
    if (cache[i].code == 0) return QString();
    // Compared as text, so "1.0" or " 1" does not match code 1 either.
    if (QString::number(cache[i].code) == code) return strings::TrimBlanks(cache[i].name);
  }
  return QString();
}

QString GetMineralName(const std::vector<MineralCode>& cache, const QString& mineralCode) {
  const double code = vb::val(mineralCode);
  // Codes are compared as doubles, so "12.5" matches no entry instead of being rounded to one.
  for (const MineralCode& entry : cache)
    if (entry.code == code) return strings::TrimBlanks(entry.name);
  return QStringLiteral("未知");
}

db::ReadResult<QString> GetDesignScaleUnit(db::Connection& connection, const QString& mineralCode) {
  const std::optional<double> code = vb::cDbl(mineralCode);
  // A text that is no number returns before the query, so the table is not read for it.
  if (!code) return QString();
  const auto rows = connection.query(
      QStringLiteral("select * from ") + schema::kMineralCodeTable + QStringLiteral(" where 矿产代码 = ?"),
      {codeValue(*code)});
  if (!rows) return rows.error();
  return rows.isEmpty() ? QString() : db::FieldText(rows.at(0), QStringLiteral("设计规模"));
}

}  // namespace glossary
