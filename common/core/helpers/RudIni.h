#pragma once
// rud.ini, the connection settings of the program folder: a GBK text file with CR LF line ends.
//
// Written form, always exactly four lines replacing the whole file:
//   [采矿权]
//   ISODBC=YES            (or NO: DSN is then the path of a database file)
//   DSN=<data-source name or database file path>
//   GDSN=<map library: the path of its file, or odbc:<schema> for one kept in a schema of the
//         register's server database>
// A file inside the folder of rud.ini (the program folder) is written by its path relative to that
// folder, so that a program folder copied or moved elsewhere works on the files copied with it; any
// other file by its full path.
//
// Read form: lines are trimmed of blanks; a line starting with "'" is a comment. "[采矿权]" (exactly)
// must come before every other line: any other line before it ends the reading and nothing is
// taken. After it a line without "=" is ignored; otherwise the key is the text before the first "="
// (compared in upper case with ISODBC, DSN, GDSN; a blank before "=" makes another key) and the
// value all text after it. A key given twice takes its last value; ISODBC is true unless given and
// not "YES" in any case. A relative file path is read as relative to the folder of rud.ini; a full
// path as it stands. The settings read always hold full paths.

#include "common/core/text/TextFile.h"

#include <QString>

namespace config {

struct RudIni {
  bool isOdbc = true;
  QString dsn;
  QString mapLibFile;  // GDSN as written: a file path or odbc:<schema>

  /// Both the data source and the map library are named.
  bool isComplete() const { return !dsn.isEmpty() && !mapLibFile.isEmpty(); }
};

/// The settings read from the file; defaults (ODBC, nothing named) when the file is missing or
/// unreadable, or its first non-comment line is not the section line.
RudIni readRudIni(const QString& path);

/// Replaces the file with the four lines; a setting not chosen yet is written empty.
TextFile::Result writeRudIni(const QString& path, const RudIni& settings);

/// The program folder's rud.ini.
QString rudIniPath();

}  // namespace config
