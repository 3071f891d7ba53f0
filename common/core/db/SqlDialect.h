#pragma once
// The SQL dialects the program writes statements in: a database file's (SQLite) and the server's
// (PostgreSQL).

namespace db {

enum class Dialect { SQLite, PostgreSQL };

}  // namespace db
