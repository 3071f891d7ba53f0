/*
 * Screens values bound for an ODBC connection string with one shared character test: passwords get
 * quoted, user names and data-source names refused.
 */
#include "common/core/db/OdbcEscape.h"

namespace db {

namespace {
bool hasSpecial(const QString& text) {
  return text.contains(u';') || text.contains(u'{') || text.contains(u'}');
}
}  // namespace

QString odbcPasswordValue(const QString& password) {
  // The empty check comes first because front() and back() need at least one character.
  const bool blankAtEdge = !password.isEmpty() && (password.front().isSpace() || password.back().isSpace());
  if (!hasSpecial(password) && !blankAtEdge) return password;
  QString escaped = password;
  // Doubled before the outer braces are added, so the closing one stays single: a}b becomes
  // {a}}b}.
  escaped.replace(u'}', QStringLiteral("}}"));
  return u'{' + escaped + u'}';
}

std::optional<QString> odbcUserValue(const QString& user) {
  if (hasSpecial(user)) return std::nullopt;
  return user;
}

bool isPlainDataSourceName(const QString& name) {
  return !name.trimmed().isEmpty() && !hasSpecial(name) && !name.contains(u'=');
}

}  // namespace db
