/*
 * Turns a query value into the text of a grid cell. cellText branches on the ADO type of the
 * column: small and ordinary integers may be codes and are decoded by column name, floating values
 * become numbers or packed degrees, dates get a leading blank, and the rest is shown as text. The
 * lookup tables arrive through CellCaches, and either pointer may be null, for which the decoding
 * has its own fallback.
 */
#include "veltrane/query/CellText.h"

#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/CoordTokens.h"
#include "common/core/helpers/ProjectTypeNames.h"
#include "common/core/runtime/VbFormat.h"

#include <algorithm>

namespace query {

namespace {

// Falls back to the trimmed code when there is no table or the name found is blank, so an unknown
// mineral still shows its code.
QString mineralText(const CellCaches& caches, const QVariant& value) {
  const QString code = value.toString().trimmed();
  if (!caches.minerals) return code;
  const QString name = glossary::GetMineralName(*caches.minerals, code);
  return name.trimmed().isEmpty() ? code : name;
}

QString integerText(CellRules rules, const QString& name, const QVariant& value, const CellCaches& caches) {
  const qint64 code = value.toLongLong();
  if (name == schema::kProjectType) return glossary::completedProjectTypeName(code, QString::number(code));
  // A missing glossary gives the same single blank as a code that glossaryCellName cannot find.
  if (name == schema::kEconomicType)
    return caches.glossary ? glossaryCellName(*caches.glossary, name, code) : QStringLiteral(" ");
  if (name == schema::kMainMineral) return mineralText(caches, value);
  // In the Picker these three columns drop through to the plain number at the end.
  if (rules == CellRules::QueryScreen) {
    if (name == QStringLiteral("勘查矿种")) return mineralText(caches, value);
    if (name == QStringLiteral("国内国外"))
      return code == 0 ? QStringLiteral("国内") : code == 1 ? QStringLiteral("国外") : QString();
    // Only 9 means 不委托; every other code, 0 included, reads 委托.
    if (name == QStringLiteral("委托办理")) return code == 9 ? QStringLiteral("不委托") : QStringLiteral("委托");
  }
  return QString::number(code);
}

/// A text in the stored date form "yyyy/mm/dd" that is a valid date (of a year from 1000 on, as
/// QDate writes four digits only there).
bool isStoredDate(const QString& text) {
  // The length test comes first, as the indexing below relies on exactly ten characters.
  if (text.size() != 10 || text[4] != u'/' || text[7] != u'/') return false;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8};
  const int widths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (int i = starts[p]; i < starts[p] + widths[p]; ++i) {
      if (text[i] < u'0' || text[i] > u'9') return false;
      // Builds each part digit by digit: "12" gives 1, then 1 * 10 + 2 = 12.
      parts[p] = parts[p] * 10 + (text[i].unicode() - u'0');
    }
  return parts[0] >= 1000 && QDate::isValid(parts[0], parts[1], parts[2]);
}

bool isExtentColumn(const QString& name) {
  return name == schema::kEastFrom || name == schema::kEastTo || name == schema::kNorthFrom || name == schema::kNorthTo;
}

}  // namespace

// The glossary is one flat list in which a heading with code 0 is followed by its entries up to
// the next code 0. The order of the list therefore carries the grouping and must not be changed by
// sorting. Code 0 itself is never found, since it ends the search.
QString glossaryCellName(const std::vector<glossary::DicEntry>& glossary, const QString& category, qint64 code) {
  auto it = std::find_if(glossary.begin(), glossary.end(),
                         [&](const glossary::DicEntry& e) { return e.code == 0 && e.name.trimmed() == category; });
  if (it == glossary.end()) return QStringLiteral(" ");
  // Steps off the heading first; its own code 0 would end the loop at once.
  for (++it; it != glossary.end() && it->code != 0; ++it)
    if (it->code == code) return it->name.trimmed();
  return QStringLiteral(" ");
}

QString cellText(CellRules rules, const db::ColumnInfo& column, const QVariant& value, const CellCaches& caches) {
  if (value.isNull() || !value.isValid()) return {};
  switch (column.adoType) {
    case db::ado::SmallInt:
    case db::ado::Integer:
      return integerText(rules, column.name, value, caches);
    case db::ado::Single:
    case db::ado::Double:
      if (rules == CellRules::Picker && isExtentColumn(column.name))
        return vb::format(coords::DegToDMS(value.toDouble()), u"0.0000");
      // The value is handled as a double either way, so the column's own precision has to be
      // passed along.
      return vb::generalNumber(value.toDouble(),
                               column.adoType == db::ado::Single ? vb::Precision::Single : vb::Precision::Double);
    default:
      break;
  }
  if (db::isDateType(column.adoType)) {
    if (value.typeId() == QMetaType::QString) {
      // Ten characters cover the date and cut off a time behind it.
      const QString text = value.toString().left(10);
      if (isStoredDate(text)) return u' ' + text;  // reads and writes back as it stands
    }
    const QDate date = value.typeId() == QMetaType::QDate ? value.toDate()
                       : value.typeId() == QMetaType::QDateTime
                           ? value.toDateTime().date()
                           : QDate::fromString(value.toString().left(10), u"yyyy/MM/dd");
    if (date.isValid()) return u' ' + date.toString(u"yyyy/MM/dd");
    // Reached when no valid date could be read; a text written with dashes still comes out with
    // slashes.
    return u' ' + value.toString().left(10).replace(u'-', u'/');
  }
  QString text = value.toString();
  if (text.contains(u'\t')) text.remove(u'\t');
  return text;
}

}  // namespace query
