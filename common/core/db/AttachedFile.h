#pragma once
// A database file attached read-only to the connection of another database file, for the span of the
// object: the connection's statements read its tables as <alias>.<table>, so that SQLite copies rows
// between the two files itself, also inside the connection's own transactions. Read-only, the file
// takes no write lock when such a transaction begins with the write lock, and its commit spans the
// connection's own file alone.
//
// Attaching needs the connection outside every transaction. A data source, an open transaction, the
// connection's own file or a file that cannot be attached leave it unattached (attached() false):
// the caller then reads the file through a connection of its own.

#include <QString>

namespace db {

class Connection;

class AttachedFile {
 public:
  /// alias: a plain name of the program's own.
  AttachedFile(Connection& connection, const QString& path, const QString& alias);
  ~AttachedFile();
  AttachedFile(const AttachedFile&) = delete;
  AttachedFile& operator=(const AttachedFile&) = delete;

  bool attached() const { return mAttached; }
  /// The alias, or "" while unattached.
  QString alias() const { return mAttached ? mAlias : QString(); }

 private:
  Connection& mConnection;
  QString mAlias;
  bool mAttached = false;
};

}  // namespace db
