#pragma once
// The Jet SQL functions that the programs' SQL text uses, registered on an SQLite handle so that the
// same text runs on a database file and on the server (where the PostgreSQL script defines them):
// left(s,n), right(s,n), mid(s,start[,n]) (1-based), len(s), val(s), DateValue(s), isnull(x),
// ucase(s), lcase(s). iif is SQLite's own. left, right and isnull are registered as jet_left,
// jet_right and jet_isnull (SQLite reserves the plain names); Connection renames the calls.

struct sqlite3;

namespace db {

void registerJetFunctions(sqlite3* handle);

}  // namespace db
