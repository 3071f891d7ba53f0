/*
 * Turns the program's layer, table and column names and its field types into the spelling the
 * PostgreSQL server expects. The functions keep no state and run no SQL themselves. Statements on
 * attribute tables are folded name by name through serverAttributeName, so statement and table
 * agree, while a feature table's name is a hash of its layer's name.
 */
#include "mapengine/serverstore/ServerNames.h"

#include "common/core/db/SqlQuote.h"

#include <QCryptographicHash>
#include <QVariant>

namespace mapengine {

QString serverAttributeName(const QString& name) {
  // The test on 127 is needed because isLetterOrNumber also accepts letters of other scripts. One
  // unfit character keeps the whole name: NAME_1 becomes name_1, NAME-1 stays.
  for (const QChar c : name)
    if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == u'_')) return name;
  return name.toLower();
}

namespace ServerNames {

QString qualified(const QString& schema, const QString& table) {
  return db::quoteName(schema) + QLatin1Char('.') + db::quoteName(table);
}

QString featureTable(const QString& layerName) {
  // Prefix (18 characters) and 24 hex digits make 42, whatever the layer name's length or script,
  // which stays within PostgreSQL's limit of 63 bytes for a name.
  const QByteArray digest = QCryptographicHash::hash(layerName.toLower().toUtf8(), QCryptographicHash::Md5);
  return QStringLiteral("mapengine_figures_") + QString::fromLatin1(digest.toHex().left(24));
}

QString columnType(OGRFieldType type) {
  switch (type) {
    case OFTInteger:
      return QStringLiteral("integer");
    case OFTInteger64:
      return QStringLiteral("bigint");
    case OFTReal:
      return QStringLiteral("double precision");
    default:
      return QStringLiteral("text");
  }
}

QString attributeType(const AttributeField& field) {
  switch (field.type) {
    case AttributeType::Integer:
      return QStringLiteral("bigint");
    case AttributeType::Real:
      return QStringLiteral("double precision");
    case AttributeType::Numeric:
      return QStringLiteral("numeric");
    case AttributeType::VarChar:
      return QStringLiteral("varchar(%1)").arg(field.length);
    case AttributeType::Text:
      break;
  }
  return QStringLiteral("text");
}

QStringList catalogueTables() {
  return {QStringLiteral("mapengine_library"),  QStringLiteral("mapengine_layers"),
          QStringLiteral("mapengine_entities"), QStringLiteral("mapengine_templates"),
          QStringLiteral("mapengine_maps"),     QStringLiteral("mapengine_map_layers")};
}

QString foldAttributeNames(const QString& sql) {
  QString out;
  out.reserve(sql.size());
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    // 'it''s' passes as two adjoining literals, 'it' and 's'. An unclosed literal is copied to the
    // end.
    if (c == u'\'') {  // a string literal, copied whole ('' inside it included)
      const qsizetype end = sql.indexOf(u'\'', i + 1);
      const qsizetype stop = end < 0 ? sql.size() : end + 1;
      out += sql.mid(i, stop - i);
      i = stop - 1;
    } else if (c == u'"') {
      const qsizetype end = sql.indexOf(u'"', i + 1);
      if (end < 0) {
        out += sql.mid(i);
        break;
      }
      // "OID" = 'A"B' becomes "oid" = 'A"B'.
      out += u'"' + serverAttributeName(sql.mid(i + 1, end - i - 1)) + u'"';
      i = end;
    } else {
      out += c;
    }
  }
  return out;
}

QByteArray bytesOf(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray();
  QString text = value.toString();
  // Without its \x prefix, the text \x0102 gives the two bytes 01 and 02.
  if (text.startsWith(QLatin1String("\\x"))) text.remove(0, 2);
  return QByteArray::fromHex(text.toLatin1());
}

}  // namespace ServerNames

}  // namespace mapengine
