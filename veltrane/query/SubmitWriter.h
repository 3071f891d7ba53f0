#pragma once
// Writing submission files (WriteSubmission): one file per ticked record, the block of the record's
// kind (SubmitBlock.h) in GBK with CR LF. Several records go to numbered files (out.txt gives
// out1.txt, out2.txt, ...). A file is written whole or not at all: a record that cannot be read or
// whose 区域坐标 is malformed leaves no file, and the outcome names it.
//
// Value forms: text as stored (dates "yyyy/mm/dd", numbers plain, "" for Null); continued like text,
// with "***" after every line feed (Mask_LineFeeds); number in its plain general form; date
// "yyyy/mm/dd"; month "yyyy/mm"; empty nothing. Every key is written, also with an empty value.

#include "veltrane/query/SubmitBlock.h"

#include "common/core/db/Record.h"

#include <QList>
#include <optional>

namespace db {
class Connection;
}

namespace query {

/// The text with "***" inserted after every line feed.
QString Mask_LineFeeds(const QString& text);

/// The coordinate part of a 区域坐标 string: the notice line, the count line and the XY lines.
/// Nothing when the string is malformed (ends before its counts are met, or more than 32767 lines).
std::optional<QStringList> coordinatePart(const QString& coordinates);

/// The lines of a record's block, the two header lines first; nothing when its 区域坐标 is malformed.
std::optional<QStringList> blockLines(const SubmitBlock& block, const db::Record& row);

/// The k-th numbered file name: k before the first "." of the file name, or at its end when the name
/// has none ("out.txt", 2 gives "out2.txt"; "a.b/out" gives "a.b/out2").
QString numberedPath(const QString& path, int k);

struct SubmissionOutcome {
  QStringList written;      // the files written
  QList<qint32> failed;     // records that could not be read or written
  QList<qint32> malformed;  // records whose 区域坐标 is malformed
  bool ok() const { return failed.isEmpty() && malformed.isEmpty(); }
};

/// Writes the records of the table (by 申请序号, in this order) to path, numbered when several. The
/// block follows the table (blockOfTable with the picker flag); a table without a block fails every
/// record.
SubmissionOutcome WriteSubmission(db::Connection& connection, const QString& table, bool picker,
                                  const QList<qint32>& serials, const QString& path);

/// The closing message of an outcome: "文件输出完成！" when every file was written; otherwise
/// "写报盘出现错误!" and the 申请序号 of the records left out (malformed 区域坐标 marked).
QString submissionMessage(const SubmissionOutcome& outcome);

}  // namespace query
