/*
 * Sorts a location string into a server schema, when it starts with the odbc: prefix, or else a
 * file path, and turns it back into text. A prefixed name that is not plain gives nullopt and is
 * never taken for a path.
 */
#include "mapengine/LibraryLocation.h"

namespace mapengine {

namespace {

const QLatin1String kServerPrefix("odbc:");

}  // namespace

bool LibraryLocation::isPlainSchemaName(const QString& schema) {
  if (schema.isEmpty() || schema.size() > 63 || schema.front().isDigit()) return false;
  for (const QChar c : schema) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    if (!plain) return false;
  }
  return true;
}

std::optional<LibraryLocation> LibraryLocation::parse(const QString& gdsn) {
  LibraryLocation where;
  if (!gdsn.startsWith(kServerPrefix, Qt::CaseInsensitive)) {
    where.path = gdsn;
    return where;
  }
  // The prefix matches in any case and spaces around the schema go: "ODBC: abc" gives schema abc,
  // which text() writes as odbc:abc.
  const QString schema = gdsn.mid(kServerPrefix.size()).trimmed();
  if (!isPlainSchemaName(schema)) return std::nullopt;
  where.kind = Kind::Server;
  where.schema = schema;
  return where;
}

QString LibraryLocation::text() const {
  return kind == Kind::Server ? kServerPrefix + schema : path;
}

QString serverAttributeName(const QString& name) {
  for (const QChar c : name)
    if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == u'_')) return name;
  return name.toLower();
}

}  // namespace mapengine
