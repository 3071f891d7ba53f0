#pragma once
// The ODBC driver (through Qt's ODBC driver) receives the user name and password appended to its
// connection string as ";UID=<user>;PWD=<password>". A value holding ";" or a brace could add or
// change attributes there, so values are escaped before they are handed over.

#include <QString>
#include <optional>

namespace db {

/// The password as it may stand in a connection string: unchanged when it holds no ";", "{", "}" and
/// no leading or trailing blank; otherwise enclosed in braces with every "}" doubled.
QString odbcPasswordValue(const QString& password);

/// The user name as it may stand in a connection string; nullopt when it holds ";", "{" or "}"
/// (drivers do not all accept a braced user name, and no login name needs those characters).
std::optional<QString> odbcUserValue(const QString& user);

/// True when a data-source name can be handed to the driver as a name: the ODBC driver takes a name
/// holding ";" or "=" as a whole connection string, and braces would change its parsing.
bool isPlainDataSourceName(const QString& name);

}  // namespace db
