#pragma once
// What the direct reader of figures (StoredFigures.h) makes sure of as it reads a file that carries
// the means, a copy of a server library on the clerk's machine: the file keeps for each layer the
// number of its rows, and SQLite checks each page against its sum as it reads it (the copy's file
// system layer). A pass over a layer that finds another number of rows or a row out of key order
// (what a page of an earlier state of the file would show, which matches its own sum), or SQLite's
// word that the file itself is damaged (a page that fails its sum, a damaged page, a file that is no
// database, an I/O error: a page read past the end of a truncated file) makes the reader stop
// trusting the file: it tells the file's owner once and reads nothing more from it.

#include <QByteArray>
#include <QString>
#include <functional>

namespace mapengine {

/// True when an SQLite result code (primary or extended) says the file cannot be trusted: damaged
/// (SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_FORMAT) or unreadable (SQLITE_IOERR).
bool sqliteFileDamaged(int code);

/// How a file's rows are checked as they are read; empty for a file that carries no means (the
/// library file itself).
struct FigureChecks {
  QByteArray countSql;  // gives the number of rows of a layer's table, ?1 the layer's name
  /// Told once, with what was found, when the reader stops trusting the file (from inside the read).
  std::function<void(const QString& why)> damaged;

  bool active() const { return !countSql.isEmpty(); }
};

}  // namespace mapengine
