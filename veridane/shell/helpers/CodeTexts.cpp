/*
 * Translates stored column values into screen text, and edit-box text back into values to store.
 * Code_To_Text tries its column groups in turn, taking names from the session's caches and going
 * to the database only for the district. Field_Show_Text and Field_Save_Value are the two
 * directions for plain fields and share groupOf, so a type number is handled alike in both. The
 * drop-down and mineral functions read the same caches, which must be filled beforehand to give
 * any items.
 */
#include "veridane/shell/helpers/CodeTexts.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/helpers/CodeToName.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/StatFormats.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/shell/ShellSession.h"

#include <QComboBox>

namespace veridane {

namespace {

enum class TypeGroup { Number, Date, ShortText, LongText, Other };

// Decides for both field functions how a type is handled. A number not listed falls into Other,
// which shows as empty text and saves as nothing, so a further type has to be added here first.
TypeGroup groupOf(int adoType) {
  switch (adoType) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 14:
    case 20:
    case 131:
      return TypeGroup::Number;
    case 7:
    case 133:
    case 134:
    case 135:
      return TypeGroup::Date;
    case 129:
    case 130:
    case 200:
    case 202:
      return TypeGroup::ShortText;
    case 201:
    case 203:
      return TypeGroup::LongText;
    default:
      return TypeGroup::Other;
  }
}

QString caseKind(const QString& value) {
  static const char* const kKinds[] = {"新立", "变更", "延续", "换证", "转让", "转让", "注销"};
  int number = 0;
  // Four bytes carry the kind as the first three digits less 100, two bytes as the first digit:
  // "1031" gives 103 - 100 = 3 and "31" gives 3, both 延续.
  const int bytes = strings::AnsiByteLen(value);
  if (bytes == 4)
    number = int(vb::val(value.left(3))) - 100;
  else if (bytes == 2)
    number = int(vb::val(value.left(1)));
  else
    return value;
  // Text without a leading number comes out as 0 or -100 and is returned unchanged, as is a number
  // beyond the table.
  if (number < 1 || number > 7) return value;
  return QString::fromUtf8(kKinds[number - 1]);
}

db::ReadResult<QString> regionName(const forms::ShellSession& state, const QString& value) {
  // Without a connection the name is empty and not an error; only a failed query is passed on as
  // one.
  if (!state.gMainConn) return QString();
  // The code is bound: any value, a bad one too, simply finds no name.
  const auto rows = state.gMainConn->query(QStringLiteral("select 名称 from 行政区代码 WHERE 代码=?"), {value});
  if (!rows) return rows.error();
  return rows.isEmpty() ? QString() : db::FieldText(rows.at(0), QStringLiteral("名称"));
}

}  // namespace

QString glossaryText(const std::vector<glossary::DicEntry>& cache, const QString& category, const QString& value) {
  return glossary::dicCategoryText(cache, category, value).value_or(QString());
}

db::ReadResult<QString> Code_To_Text(const forms::ShellSession& state, const QString& fieldName, const QString& value) {
  static const QStringList kDegrees{schema::kEastTo, schema::kEastFrom, schema::kNorthFrom, schema::kNorthTo};
  static const QStringList kMinerals{QStringLiteral("矿种"), QStringLiteral("勘查矿种"), schema::kMainMineral,
                                     QStringLiteral("开采矿种"), QStringLiteral("矿种代码")};
  // Each test returns at once, so a column reaches the glossary only when no group above claims
  // it. The district is the only branch that can fail.
  if (kDegrees.contains(fieldName)) return strings::Format_DMS(vb::val(value));
  if (kMinerals.contains(fieldName))
    return value == QLatin1String("11034") ? QStringLiteral("石油天然气")
                                           : glossary::GetMineralName(state.gMineralCache, value);
  if (fieldName == schema::kProjectType) return caseKind(value);
  if (fieldName == schema::kDistrict) return regionName(state, value);
  if (const std::optional<QString> word = glossary::switchColumnText(fieldName, value)) return *word;
  // These columns are looked up under a category of another name, so 主管部门 is searched as 部门代码; a
  // column not listed uses its own name.
  static const QHash<QString, QString> kCategories{{QStringLiteral("主管部门"), QStringLiteral("部门代码")},
                                                   {QStringLiteral("区域类别"), QStringLiteral("国家规划区域类别")},
                                                   {QStringLiteral("工作类别"), QStringLiteral("地质调查")}};
  return glossaryText(state.gDicCache, kCategories.value(fieldName, fieldName), value);
}

QStringList comboDicItems(const forms::ShellSession& state, qint16 category, bool minerals) {
  QStringList items;
  if (minerals) {
    for (const glossary::MineralCode& mineral : state.gMineralCache)
      items << QString::number(mineral.code) + QStringLiteral(". ") + mineral.name;
    return items;
  }
  const bool withCode = category == 1 || category == 20 || category == 21 || category == 22;
  for (const glossary::DicEntry& entry : state.gDicCache) {
    // The loop stops at the first other category once items were found, so the cache must hold the
    // entries of a category together.
    if (entry.category != category) {
      if (!items.isEmpty()) break;
      continue;
    }
    // Code 0 is the category's title row, not a value to choose.
    if (entry.code == 0) continue;
    items << (withCode ? QString::number(entry.code) + QStringLiteral(". ") + entry.name
                       : strings::TrimBlanks(entry.name));
  }
  return items;
}

void Fill_Combo_Dic(const forms::ShellSession& state, qint16 category, QComboBox* box, bool minerals) {
  box->addItems(comboDicItems(state, category, minerals));
}

QString GetMineralName2(const std::vector<glossary::MineralCode>& cache, qint32 code) {
  for (const glossary::MineralCode& mineral : cache)
    if (mineral.code == code) return strings::TrimBlanks(mineral.name);
  return {};
}

QString Make_Level_Filter(const QString& unitCode, bool ownAuthorityOnly) {
  if (!ownAuthorityOnly) return {};
  // The unit code "110000123" gives the condition Left(许可证号, 6)='110000'.
  return QStringLiteral("Left(许可证号, 6)=") + db::quote(unitCode.left(6));
}

QString Field_Show_Text(int adoType, const QVariant& value) {
  const bool isNull = !value.isValid() || value.isNull();
  switch (groupOf(adoType)) {
    case TypeGroup::Number: {
      if (isNull) return {};
      QString text = value.toString();
      // A value written ".5" is shown as "0.5".
      if (text.startsWith(u'.')) text.prepend(u'0');
      return text;
    }
    case TypeGroup::Date: {
      if (isNull) return {};
      const QDate date = value.toDate();
      // Both limits are themselves accepted, and a date outside them shows as empty, just like
      // Null.
      if (!date.isValid() || date < QDate(1900, 1, 1) || date > QDate(3000, 1, 1)) return {};
      // Month and day get no leading zero: 5 March 2024 becomes 2024/3/5.
      return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
    }
    case TypeGroup::ShortText:
    case TypeGroup::LongText:
      return isNull ? QString() : value.toString();
    case TypeGroup::Other:
      break;
  }
  return {};
}

SavedValue Field_Save_Value(int adoType, const QString& text) {
  switch (groupOf(adoType)) {
    case TypeGroup::Number:
      if (text.isEmpty()) return {SavedValue::Kind::Null, {}};
      // Val does not reject text: "12abc" saves 12 and "abc" saves 0, so only an empty text gives
      // Null.
      return {SavedValue::Kind::Number, vb::val(text)};
    case TypeGroup::Date:
      // The result of cDate is dereferenced directly, so only text that passed this test may reach
      // it.
      if (!strings::Is_Sta_Date(text)) return {SavedValue::Kind::Null, {}};
      return {SavedValue::Kind::Date, *vb::cDate(text)};
    case TypeGroup::ShortText:
    case TypeGroup::LongText:
      return {SavedValue::Kind::Text, text};
    case TypeGroup::Other:
      break;
  }
  // The default value has Kind::Empty, which a caller can tell from a Null to be stored.
  return {};
}

}  // namespace veridane
