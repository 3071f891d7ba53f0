/*
 * Holds what the statistics share: the condition for an authority's own licences, the display text
 * of a column value, and the tracking of superseded licences. For the tracking, FormerNumbers is
 * loaded once, Get_Old_XKZ then gives the number a registration replaced, and SupersededNumbers
 * collects these so that contains can rule out older registrations read later. MineralClasses and
 * kindDigit are small lookups that need no database.
 */
#include "veltrane/statistics/compute/StaUtil.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/StatFormats.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"

namespace stats {

namespace {

// Numbers of this length are answered from the prepared windows; other lengths take the slower
// search in contains.
constexpr int kLicenceLength = 13;

// The kind word of a 项目类型 value by the number its leading characters read as.
QString projectTypeText(const QString& value) {
  static const QHash<int, QString> kLong{{100, QStringLiteral("已登记")}, {101, QStringLiteral("新立")},
                                         {102, QStringLiteral("变更")},   {103, QStringLiteral("延续")},
                                         {104, QStringLiteral("保留")},   {106, QStringLiteral("换证")},
                                         {107, QStringLiteral("注销")}};
  static const QHash<int, QString> kShort{{1, QStringLiteral("新立")}, {2, QStringLiteral("变更")},
                                          {3, QStringLiteral("延续")}, {4, QStringLiteral("保留")},
                                          {6, QStringLiteral("换证")}, {7, QStringLiteral("注销")}};
  // The length selects the table: "1012" is looked up as 101 and gives 新立, "20" as 2 and gives 变更.
  // Other lengths are returned unchanged.
  const int bytes = strings::AnsiByteLen(value);
  const QHash<int, QString>* table = bytes == 4 ? &kLong : bytes == 2 ? &kShort : nullptr;
  if (!table) return value;
  bool number = false;
  const int code = value.left(bytes == 4 ? 3 : 1).toInt(&number);
  // Text that is not a number, or a code the table lacks such as 105, comes back as it was.
  return number ? table->value(code, value) : value;
}

// The glossary category a column's values are looked up in.
QString glossaryCategory(const QString& fieldName) {
  if (fieldName == QStringLiteral("主管部门")) return QStringLiteral("部门代码");
  if (fieldName == QStringLiteral("区域类别")) return QStringLiteral("国家规划区域类别");
  if (fieldName == QStringLiteral("工作类别")) return QStringLiteral("地质调查");
  if (fieldName.contains(QStringLiteral("勘查程度"))) return QStringLiteral("勘查阶段");
  return fieldName;
}

// Reads licence -> first 原许可证号 of a register.
db::DbResult readFormer(db::Connection& connection, const QString& table, QHash<QString, QString>& into) {
  into.clear();
  return connection.forEachRow(
      QStringLiteral("select 许可证号, 原许可证号 from ") + table + QStringLiteral(" order by 申请序号"),
      [&into](const db::Record& row) {
        const QString licence = row.text(schema::kLicenceNo);
        // The first row of a licence counts even when its former number is empty; a later row does
        // not fill it in.
        if (!into.contains(licence)) into.insert(licence, row.text(QStringLiteral("原许可证号")));
        return true;
      });
}

}  // namespace

QString LevelFilter::andClause() const {
  return condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition;
}

LevelFilter Make_Level_Filter(const QString& unitCode, bool ownLevelOnly, int prefixLength) {
  if (!ownLevelOnly) return {};
  QString prefix = unitCode.left(prefixLength);
  // A code beginning with 01 is matched under 10 in the licence numbers: "010000" becomes "100000"
  // for six digits and "10" for two.
  if (prefix.startsWith(QLatin1String("01")))
    prefix = prefixLength == 6 ? QStringLiteral("100000") : QStringLiteral("10");
  // The length is written into the condition, while the prefix travels as a bound parameter;
  // whoever uses the condition must pass params along with it.
  return {QStringLiteral("Left(许可证号, %1)=?").arg(prefixLength), {prefix}};
}

QString Field_Value_Text(const QString& fieldName, const QString& value, const glossary::CodeCaches& caches) {
  static const QStringList kDegrees{schema::kEastFrom, schema::kEastTo, schema::kNorthFrom, schema::kNorthTo};
  static const QStringList kMinerals{QStringLiteral("矿种"), QStringLiteral("勘查矿种"), schema::kMainMineral,
                                     QStringLiteral("开采矿种"), QStringLiteral("矿种代码")};
  if (kDegrees.contains(fieldName)) return strings::Format_DMS(vb::val(value));
  if (kMinerals.contains(fieldName))
    return value == QLatin1String("11034") ? QStringLiteral("石油天然气")
                                           : glossary::GetMineralName(caches.minerals, value);
  if (fieldName == schema::kProjectType) return projectTypeText(value);
  // The order of the lookups matters: a column with fixed words is settled here, and only the
  // others reach the glossary, where an unknown value gives an empty text.
  if (const std::optional<QString> word = glossary::switchColumnText(fieldName, value)) return *word;
  return glossary::dicCategoryText(caches.dic, glossaryCategory(fieldName), value).value_or(QString());
}

db::DbResult FormerNumbers::load(db::Connection& connection) {
  db::DbResult result = readFormer(connection, schema::kChangeTable, mChanges);
  if (result) result = readFormer(connection, schema::kExtensionTable, mExtensions);
  // A failure in either table empties both maps, so lookups never work on half the data.
  if (!result) {
    mChanges.clear();
    mExtensions.clear();
  }
  return result;
}

QString FormerNumbers::Get_Old_XKZ(const QString& licence, const QString& kind) const {
  // Every kind other than "2" is looked up among the extensions. A licence not found gives an
  // empty string, which SupersededNumbers::add ignores.
  return (kind == QLatin1String("2") ? mChanges : mExtensions).value(licence);
}

void SupersededNumbers::add(const QString& former) {
  if (former.isEmpty()) return;
  mNumbers.insert(former);
  mLongest = qMax(mLongest, int(former.size()));
  // Stores every 13-character stretch of the number, so that contains can find a licence inside a
  // longer text with one lookup. A text of 15 characters gives three stretches, one of 12 gives
  // none and is kept only as a whole.
  for (qsizetype i = 0; i + kLicenceLength <= former.size(); ++i) mWindows.insert(former.mid(i, kLicenceLength));
}

bool SupersededNumbers::contains(const QString& licence) const {
  if (licence.isEmpty()) return false;
  if (mNumbers.contains(licence)) return true;
  if (licence.size() == kLicenceLength) return mWindows.contains(licence);
  // Equality was tested above, so only a longer number could still contain this one. mLongest
  // spares the search when there is none.
  if (licence.size() >= mLongest) return false;
  for (const QString& number : mNumbers)  // an odd length: each number searched on its own
    if (number.contains(licence)) return true;
  return false;
}

void SupersededNumbers::clear() {
  mNumbers.clear();
  mWindows.clear();
  // The length must be reset with the sets, since contains relies on it as the longest number
  // held.
  mLongest = 0;
}

MineralClasses::MineralClasses(const std::vector<glossary::MineralCode>& cache) {
  for (const glossary::MineralCode& mineral : cache)
    if (!mClasses.contains(mineral.code)) mClasses.insert(mineral.code, mineral.category);
}

QString kindDigit(const QString& projectType) {
  // The kind is the last character but one: "1020" gives "2". Texts shorter than two characters
  // give an empty string, which matches no kind.
  return projectType.size() >= 2 ? projectType.mid(projectType.size() - 2, 1) : QString();
}

}  // namespace stats
