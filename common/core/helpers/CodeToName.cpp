/*
 * Turns a stored code into the words shown for it, choosing the decoding by the column's name.
 * Code_To_Name first cleans and renames the column name, then tries the mineral columns, the case
 * kind, the two-valued columns and last the glossary; the first that applies gives the answer.
 * Case kinds branch again on the kind of right, because the same digits mean different things for
 * each. Nothing is kept between calls but constant tables, and the caches are read through the
 * caller's references.
 */
#include "common/core/helpers/CodeToName.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"

#include <QHash>

namespace glossary {

namespace {

// Codes are compared through QLatin1String and so must stay ASCII; the texts are read with
// fromUtf8 and must be stored as UTF-8.
struct CodeText {
  const char* code;
  const char* text;
};

// Looks the code's leading part (of `width` characters) up in the table; the code unchanged when absent.
template <size_t N>
QString lookUp(const CodeText (&table)[N], const QString& code, int width) {
  // A code shorter than width is taken whole. Only this part is compared, but a miss returns the
  // full code, so the digits after it are not lost.
  const QString part = code.left(width);
  for (const CodeText& entry : table)
    if (part == QLatin1String(entry.code)) return QString::fromUtf8(entry.text);
  return code;
}

// The whole code is compared here, with no cutting to a leading part: "1010" gives 新立 and "10"
// gives 新立中, while "101" matches no row and comes back as it is.
QString miningCaseKind(const QString& code) {
  static const CodeText kTable[] = {{"1010", "新立"}, {"1020", "变更"}, {"1030", "延续"}, {"1040", "保留"},
                                    {"1060", "换证"}, {"1070", "注销"}, {"10", "新立中"}, {"20", "变更中"},
                                    {"30", "延续中"}, {"40", "保留中"}, {"60", "换证中"}, {"70", "注销中"}};
  for (const CodeText& entry : kTable)
    if (code == QLatin1String(entry.code)) return QString::fromUtf8(entry.text);
  return code;
}

QString explorationCaseKind(const QString& code) {
  static const CodeText kLong[] = {{"101", "新立中"}, {"102", "变更中"}, {"103", "延续中"},
                                   {"104", "保留中"}, {"106", "换证中"}, {"107", "注销中"}};
  static const CodeText kShort[] = {{"1", "新立"}, {"2", "变更"}, {"3", "延续"},
                                    {"4", "保留"}, {"6", "换证"}, {"7", "注销"}};
  // The length picks the table before any digit is looked at: "1015" has four bytes and is read by
  // "101" as 新立中, "15" has two and is read by "1" as 新立. Codes of other lengths come back
  // unchanged.
  const int bytes = strings::AnsiByteLen(code);
  if (bytes == 4) return lookUp(kLong, code, 3);
  if (bytes == 2) return lookUp(kShort, code, 1);
  return code;
}

QString oilGasCaseKind(const QString& code) {
  static const CodeText kLong[] = {{"101", "新立登记"}, {"102", "变更登记"}, {"103", "延续登记"}, {"104", "保留登记"},
                                   {"106", "换证登记"}, {"107", "注销登记"}, {"201", "新立档案"}, {"202", "变更档案"},
                                   {"203", "延续档案"}, {"204", "保留档案"}, {"206", "换证档案"}};
  static const CodeText kShort[] = {{"1", "新立申请"}, {"2", "变更申请"}, {"3", "延续申请"},
                                    {"4", "保留申请"}, {"6", "换证申请"}, {"7", "注销申请"}};
  // Tested ahead of the lengths: "0" is one byte long and would otherwise fall through to the
  // unchanged code.
  if (code == QLatin1String("0")) return QStringLiteral("已注销");
  const int bytes = strings::AnsiByteLen(code);
  if (bytes == 4) {
    const QString part = code.left(3);
    // Compared as text, which orders three-digit parts as their numbers would. "5015" is cut to
    // "501" and falls in the range; "5115" is cut to "511", is absent from kLong too and stays
    // "5115".
    if (part >= QLatin1String("501") && part <= QLatin1String("510")) return QStringLiteral("注销中");
    return lookUp(kLong, code, 3);
  }
  if (bytes == 2) return lookUp(kShort, code, 1);
  return code;
}

QString caseKind(qint16 kind, const QString& code) {
  // RightKind has a fixed underlying type, so casting an unlisted number is well defined; it
  // matches no case and reaches the empty result below.
  switch (RightKind(kind)) {
    case RightKind::Mining:
      return miningCaseKind(code);
    case RightKind::Exploration:
      return explorationCaseKind(code);
    case RightKind::OilAndGas:
      return oilGasCaseKind(code);
  }
  return {};
}

}  // namespace

std::optional<QString> switchColumnText(const QString& column, const QString& code) {
  // An empty or non-numeric code reads as 0, so it gives the second word of the first three
  // columns and 否 for 委托办理.
  const double number = vb::val(code);
  if (column == QStringLiteral("国内国外")) return number == 1 ? QStringLiteral("涉外") : QStringLiteral("自营");
  if (column == QStringLiteral("勘查开采")) return number == 1 ? QStringLiteral("开采") : QStringLiteral("勘查");
  if (column == QStringLiteral("缴费状态")) return number == 1 ? QStringLiteral("已缴") : QStringLiteral("待缴");
  if (column == QStringLiteral("委托办理")) return number == 0 ? QStringLiteral("否") : QStringLiteral("是");
  return std::nullopt;
}

QString Code_To_Name(qint16 kind, const QString& columnName, const QString& code, const CodeCaches& caches) {
  static const QHash<QString, QString> kRenamed{{QStringLiteral("主管部门"), QStringLiteral("部门代码")},
                                                {QStringLiteral("区域类别"), QStringLiteral("国家规划区域类别")}};
  static const QStringList kMinerals{QStringLiteral("勘查矿种"), QStringLiteral("矿种"), schema::kMainMineral,
                                     QStringLiteral("开采矿种")};
  // The name is cut at its first NUL before it is trimmed, so that blanks standing ahead of the
  // NULs become trailing ones and go too. Without this the exact comparisons below would miss.
  const qsizetype nul = columnName.indexOf(QChar(0));
  const QString name = strings::TrimBlanks(nul < 0 ? QStringView(columnName) : QStringView(columnName).left(nul));
  const QString key = kRenamed.value(name, name);
  if (kMinerals.contains(key))
    return code == QLatin1String("11034") ? QStringLiteral("石油天然气") : GetMineralName(caches.minerals, code);
  if (key == schema::kProjectType) return caseKind(kind, code);
  if (const std::optional<QString> word = switchColumnText(key, code)) return *word;
  return dicCategoryText(caches.dic, key, code).value_or(code);
}

}  // namespace glossary
