#pragma once
// rudCHECK.ini in the program folder: the paths of the external comparison databases of the overlap
// check. GBK lines, trimmed; a line starting with "'" is a comment; a key line is split at the first
// "=" into key (compared upper-cased: CK mining rights, TK exploration rights, YQ oil and gas) and
// value (the full path of a database file). No section line is needed; other lines are ignored.

#include <QList>
#include <QString>

namespace veridane {

struct CheckDatabaseEntry {
  QString key;  // "CK", "TK" or "YQ"
  QString path;
};

/// The CK, TK and YQ lines of the file in file order (empty values included); none when the file is
/// missing.
QList<CheckDatabaseEntry> readRudCheckIni(const QString& path);

/// The program folder's rudCHECK.ini.
QString rudCheckIniPath();

}  // namespace veridane
