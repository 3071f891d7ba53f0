#pragma once
// Text utilities of the printouts: replace-every-occurrence, and the names that a six-digit
// administrative code gives the issuing authority, its province, city and county.

#include "common/core/db/ReadResults.h"

#include <QString>

namespace db {
class Connection;
}

namespace printing {

/// The text with every occurrence of searched replaced; after each replacement the search starts
/// again at the beginning, so an occurrence formed by a replacement and the text after it is
/// replaced too ("abb" with "ab" → "a" gives "a"). An empty searched text changes nothing; a
/// replacement that contains the searched text is applied in one pass from left to right (a
/// rescan would never end).
QString ReplaceAll(const QString& text, const QString& searched, const QString& replacement);

/// What AuthorityName derives from an administrative code.
enum class AuthorityKind : qint16 {
  IssuingAuthority = 0,  // "Ostrovar" for the ministry; name + "国土资源厅" (province) or "国土资源局"
  Code = 1,              // the code as decimal text
  Province = 2,          // "部机关" for the ministry; the province's name, ending in "省"
  City = 3,              // the city's name, at most six characters; empty for a province or the ministry
  County = 4,            // the county's name, at most six characters; empty unless a county
  Level = 5,             // "国家级", "省级", "市级" or "县级"
};

/// The text of the given kind (0 to 5; any other gives an empty text) for a six-digit code, with
/// names read from 行政区代码 on the registration database. Codes whose text begins with "10" or
/// "01" denote the ministry. A code that the table does not hold gives an empty name; a name that
/// cannot be read gives the failure.
db::ReadResult<QString> AuthorityName(db::Connection& connection, qint32 code, qint16 kind);

}  // namespace printing
