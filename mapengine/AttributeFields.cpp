/*
 * Turns an SQLite type name into a field type by looking for parts of words in it, the first match
 * deciding.
 */
#include "mapengine/AttributeFields.h"

#include <QRegularExpression>

namespace mapengine {

AttributeField AttributeField::declared(const QString& name, const QString& declaredType) {
  const QString type = declaredType.trimmed().toLower();
  // Matches both "varchar(50)", giving 50, and "character varying(20)", giving 20. A length of 0,
  // or one too large for an int, is passed over and the type ends as Text.
  static const QRegularExpression sized(QStringLiteral("char[a-z ]*\\((\\d+)\\)"));
  if (type.contains(QLatin1String("int"))) return {name, AttributeType::Integer};
  if (const QRegularExpressionMatch m = sized.match(type); m.hasMatch() && m.captured(1).toInt() > 0)
    return {name, AttributeType::VarChar, m.captured(1).toInt()};
  for (const char* real : {"real", "floa", "doub"})
    if (type.contains(QLatin1String(real))) return {name, AttributeType::Real};
  if (type.contains(QLatin1String("numeric")) || type.contains(QLatin1String("decimal")))
    return {name, AttributeType::Numeric};
  return {name, AttributeType::Text};
}

AttributeField AttributeField::keptAsDeclared(const QString& name, const QString& declaredType) {
  AttributeField field = declared(name, declaredType);
  field.declaredType = declaredType.trimmed().toLower();
  return field;
}

}  // namespace mapengine
