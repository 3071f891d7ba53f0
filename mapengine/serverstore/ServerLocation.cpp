/*
 * Builds and parses location text around one shared prefix; parsing does not check the schema
 * name, which isPlainSchemaName does separately.
 */
#include "mapengine/serverstore/ServerLocation.h"

namespace mapengine::ServerLocation {

namespace {

const QLatin1String kPrefix("odbc:");

}  // namespace

QString of(const QString& schema) {
  return kPrefix + schema;
}

LibraryLocation at(const QString& schema, db::Connection& server) {
  return {of(schema), &server};
}

std::optional<QString> schemaOf(const QString& text) {
  if (!text.startsWith(kPrefix, Qt::CaseInsensitive)) return std::nullopt;
  // A bare "odbc:" gives an empty name, not nullopt, and isPlainSchemaName refuses it.
  return text.mid(kPrefix.size()).trimmed();
}

bool isPlainSchemaName(const QString& schema) {
  // Counting characters is enough for a limit in bytes, as the loop below lets only ASCII through.
  if (schema.isEmpty() || schema.size() > 63 || schema.front().isDigit()) return false;
  for (const QChar c : schema) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    if (!plain) return false;
  }
  return true;
}

}  // namespace mapengine::ServerLocation
