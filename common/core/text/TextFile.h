#pragma once
// The ANSI text files of the system (rud.ini, VOR.LOG, submission files, exports): GBK bytes, one
// record per line. Lines are read ended by CR LF, CR or LF alike and written ended by CR LF.
//
// Writes never lose characters silently: a line holding a character that GBK cannot hold (see
// Gbk.h) fails the whole write with a message naming the line and the character, and nothing is
// written. writeLines() replaces a file atomically, so a failed write leaves the old file intact.

#include <QString>
#include <QStringList>

namespace TextFile {

enum class Status {
  Ok,
  OpenFailed,   // the file could not be opened (missing, a folder, no permission)
  WriteFailed,  // writing or committing the file failed (disk full, folder not writable)
  Unencodable   // a line holds a character that GBK cannot hold; nothing was written
};

/// The outcome of a file operation. `message` is the user-facing text (empty when Ok).
struct Result {
  Status status = Status::Ok;
  QString message;
  int line = 0;            // Unencodable: the 1-based line number
  char32_t character = 0;  // Unencodable: the character

  bool ok() const { return status == Status::Ok; }
};

struct ReadResult {
  QStringList lines;
  Result result;
};

/// All lines of a GBK text file, without their line ends. A last line without a line end is kept;
/// a line end at the end of the file starts no further line ("a\r\nb\r\n" gives "a", "b"; an empty
/// file gives no lines). Bytes that are not GBK read as U+FFFD.
ReadResult readLines(const QString& path);

/// Replaces (or creates) the file with the lines, each in GBK followed by CR LF. The lines are
/// written as they stand (a CR or LF inside a line is not changed). Atomic: the new content
/// replaces the old file only when it was written completely.
Result writeLines(const QString& path, const QStringList& lines);

/// Appends the lines, each in GBK followed by CR LF, creating the file when missing (the log).
/// All lines are checked before the file is opened, so an Unencodable failure appends nothing;
/// they are then written in one piece.
Result appendLines(const QString& path, const QStringList& lines);

}  // namespace TextFile
