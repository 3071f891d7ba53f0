#pragma once
// What the direct reader of figures (StoredFigures.h) makes sure of as it reads a file that carries
// the means, a copy of a server library on the clerk's machine: beside each row the file keeps a sum
// of its OID and its figure, and for each layer the number of its rows. A row whose sum does not
// match, a pass over a layer that finds another number of rows or a row out of key order, or SQLite's
// word that the file itself is damaged (a damaged page, a file that is no database, an I/O error: a
// page read past the end of a truncated file) makes the reader stop trusting the file: it tells the
// file's owner once and reads nothing more from it.

#include <QByteArray>
#include <QString>
#include <functional>

namespace mapengine {

/// The sum kept beside a row: 64 bits of a hash of the OID and the bytes of its blob (none: size 0 or
/// below, blob ignored). Any change of a single byte changes it.
qint64 figureSum(qint64 oid, const void* blob, int size);

/// True when an SQLite result code (primary or extended) says the file cannot be trusted: damaged
/// (SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_FORMAT) or unreadable (SQLITE_IOERR).
bool sqliteFileDamaged(int code);

/// How a file's rows are checked as they are read; empty for a file that carries no means (the
/// library file itself).
struct FigureChecks {
  QByteArray sumColumn;  // the column of each row's figureSum
  QByteArray countSql;   // gives the number of rows of a layer's table, ?1 the layer's name
  /// Told once, with what was found, when the reader stops trusting the file (from inside the read).
  std::function<void(const QString& why)> damaged;

  bool active() const { return !sumColumn.isEmpty(); }
};

}  // namespace mapengine
