/*
 * Replaces text repeatedly and turns administrative codes into names. AuthorityName works on the
 * code's decimal text, whose digit pairs stand for province, city and county, with "00" where a
 * level is absent. It pads a shortened code with zeros to look up the level above, and nameOf does
 * the reading for each kind that needs the table. Read failures travel up unchanged, apart from
 * empty names.
 */
#include "common/gui/printing/TextUtilities.h"

#include "common/core/db/Connection.h"

namespace printing {

namespace {

db::ReadResult<QString> nameOf(db::Connection& connection, const QString& code) {
  // 代码 is kept as text of digits: the code's plain digits compare equal to it on every engine.
  const auto name = connection.scalar(QStringLiteral("select 名称 from 行政区代码 where 代码 = ?"), {code});
  // A failed read is passed on as an error, while a null value becomes an empty name.
  if (!name) return name.error();
  return name->isNull() ? QString() : name->toString();
}

db::ReadResult<QString> provinceName(db::Connection& connection, const QString& code) {
  // Code 330106 is looked up as 330000.
  const auto read = nameOf(connection, code.left(2) + QStringLiteral("0000"));
  if (!read) return read;
  QString name = *read;
  if (name.size() > 3) name = name.endsWith(QStringLiteral("省")) ? name.left(3) : name.left(2) + QStringLiteral("省");
  return name;
}

// A city's or county's name, at most six characters.
db::ReadResult<QString> shortName(const db::ReadResult<QString>& name) {
  if (!name) return name;
  return name->left(6);
}

}  // namespace

QString ReplaceAll(const QString& text, const QString& searched, const QString& replacement) {
  if (searched.isEmpty()) return text;
  if (replacement.contains(searched)) return QString(text).replace(searched, replacement);
  QString result = text;
  // Searching from the start again collapses runs: "aaaa" with "aa" → "a" goes through "aaa" and
  // "aa" to "a", where a single pass would stop at "aa".
  for (qsizetype at = result.indexOf(searched); at >= 0; at = result.indexOf(searched))
    result = result.left(at) + replacement + result.mid(at + searched.size());
  return result;
}

db::ReadResult<QString> AuthorityName(db::Connection& connection, qint32 code, qint16 kind) {
  const QString text = QString::number(code);
  const bool ministry = text.startsWith(QStringLiteral("10")) || text.startsWith(QStringLiteral("01"));
  switch (AuthorityKind(kind)) {
    case AuthorityKind::IssuingAuthority: {
      if (ministry) return QStringLiteral("Ostrovar");
      const auto name = nameOf(connection, text);
      // An empty name goes back as it is, so that the office suffix never stands alone.
      if (!name || name->isEmpty()) return name;
      return *name + QStringLiteral("国土资源") +
             (text.endsWith(QStringLiteral("0000")) ? QStringLiteral("厅") : QStringLiteral("局"));
    }
    case AuthorityKind::Code:
      return text;
    case AuthorityKind::Province:
      return ministry ? QStringLiteral("部机关") : provinceName(connection, text);
    case AuthorityKind::City:
      // Digits three and four are "00" for a province, which has no city; 330106 reads its city
      // from 330100.
      if (ministry || text.mid(2, 2) == QStringLiteral("00")) return QString();
      return shortName(nameOf(connection, text.left(4) + QStringLiteral("00")));
    case AuthorityKind::County:
      if (ministry || text.mid(4, 2) == QStringLiteral("00")) return QString();
      return shortName(nameOf(connection, text));
    case AuthorityKind::Level:
      if (ministry) return QStringLiteral("国家级");
      // Four zeros must be tested before two, since 330000 also ends in "00" and would otherwise
      // count as a city.
      if (text.endsWith(QStringLiteral("0000"))) return QStringLiteral("省级");
      if (text.endsWith(QStringLiteral("00"))) return QStringLiteral("市级");
      return QStringLiteral("县级");
  }
  // Reached for a kind outside 0 to 5, which the cast to the enum lets through.
  return QString();
}

}  // namespace printing
