/*
 * Writes and reads a day-structured text log through TextFile. Nothing is cached: each query reads
 * the file again and finds its structure from two marks, the bracket that opens a day header and
 * the full-width colon in a record. Login is the one operation that writes day headers, so it has
 * to come before the other records of a day for these to stand under their own date. Deleting days
 * rewrites the file from a later header onward.
 */
#include "common/core/helpers/OperationLog.h"

#include "common/core/helpers/FileHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/runtime/VbFormat.h"

namespace files {

namespace {

// The full-width colon tells records from other lines. The creation label below ends in an ASCII
// colon, so the creation line is not counted as a record.
const QString kRecordMark = QStringLiteral("：");
const QString kCreationLabel = QStringLiteral("创建时间:");

bool isDayHeader(const QString& trimmed) {
  return trimmed.startsWith(u'[');
}

QString dateOfHeader(const QString& trimmed) {
  // Drops the first and the last character: "[2005/03/01]" has 12, and the 10 from index 1 on are
  // the date.
  return trimmed.mid(1, trimmed.size() - 2);
}

// Index of the first day header at or after `from` (-1 when none).
qsizetype nextHeader(const QStringList& lines, qsizetype from) {
  for (qsizetype i = from; i < lines.size(); ++i)
    if (isDayHeader(strings::TrimBlanks(lines.at(i)))) return i;
  return -1;
}

// The whole trimmed line must equal the bracketed date, so the date has to be written as dayHeader
// writes it. Where a date heads two blocks, the first is found.
qsizetype headerOf(const QStringList& lines, const QString& date) {
  const QString wanted = u'[' + date + u']';
  for (qsizetype i = nextHeader(lines, 0); i >= 0; i = nextHeader(lines, i + 1))
    if (strings::TrimBlanks(lines.at(i)) == wanted) return i;
  return -1;
}

}  // namespace

QString OperationLog::defaultPath() {
  return ProgramFolder::filePath(QStringLiteral("VOR.LOG"));
}

QString OperationLog::headerLine() {
  return QStringLiteral("----------《Quarvex-Tessary》系统日志文件----------");
}

QString OperationLog::creationLine(const QDate& date) {
  return kCreationLabel + vb::format(date, u"YYYY年MM月DD日");
}

QString OperationLog::dayHeader(const QDate& date) {
  return u'[' + vb::format(date, u"YYYY/MM/DD") + u']';
}

QString OperationLog::recordLine(const QString& text, const QDateTime& when) {
  return vb::format(when, u"Hh:Nn") + kRecordMark + text;
}

TextFile::Result OperationLog::CreateLogFile(const QString& path, const QDate& today) {
  return TextFile::appendLines(path, {headerLine(), creationLine(today)});
}

TextFile::Result OperationLog::LogLogin(const QString& user, const QDateTime& now) const {
  // The file must exist with its two header lines before the day header is appended, or these
  // would not stand at its top.
  if (!FileExists(mPath)) {
    const TextFile::Result created = CreateLogFile(mPath, now.date());
    if (!created.ok()) return created;
  }
  QStringList lines;
  // A newly created file has no day header, so LogInfo gives 0 and the header is written.
  if (LogInfo(2, now.date()) == 0) lines << QString() << dayHeader(now.date());
  lines << recordLine(QStringLiteral("用户【") + strings::TrimBlanks(user) + QStringLiteral("】登录"), now);
  // Header and record go out in one append, so a refused text does not leave a day header without
  // its record.
  return TextFile::appendLines(mPath, lines);
}

TextFile::Result OperationLog::LogExit(const QString& user, const QDateTime& now) const {
  return WriteLog(QStringLiteral("用户【") + user + QStringLiteral("】退出"), now);
}

TextFile::Result OperationLog::WriteLog(const QString& text, const QDateTime& now) const {
  return TextFile::appendLines(mPath, {recordLine(text, now)});
}

QString OperationLog::connectionEventText(db::ConnectionEvent event, const QString& source, const QString& detail) {
  if (event == db::ConnectionEvent::Reopened) return QStringLiteral("已重新连接数据库服务器【") + source + u'】';
  // simplified() turns line breaks into spaces. Otherwise the driver's text could spread over
  // several lines, and one beginning with "[" would be read as a day header.
  return QStringLiteral("与数据库服务器【") + source + QStringLiteral("】的连接已中断：") + detail.simplified();
}

db::ConnectionObserver OperationLog::connectionObserver() const {
  // The path is captured by copy, so the observer stays usable after this log object is gone.
  return [path = mPath](db::ConnectionEvent event, const QString& source, const QString& detail) {
    OperationLog(path).WriteLog(connectionEventText(event, source, detail));
  };
}

QStringList OperationLog::readAll() const {
  return TextFile::readLines(mPath).lines;
}

int OperationLog::LogInfo(int mode, const QDate& today) const {
  const QStringList lines = readAll();
  if (mode == 1) {
    int records = 0;
    for (const QString& line : lines)
      if (line.contains(kRecordMark)) ++records;
    return records;
  }
  if (mode == 2) {
    QString lastDay;
    // Each header overwrites the one before, so the last in the file decides, even if an earlier
    // one bears today's date.
    for (qsizetype i = nextHeader(lines, 0); i >= 0; i = nextHeader(lines, i + 1))
      lastDay = dateOfHeader(strings::TrimBlanks(lines.at(i)));
    return !lastDay.isEmpty() && lastDay == vb::format(today, u"YYYY/MM/DD") ? 1 : 0;
  }
  return 0;
}

QStringList OperationLog::GetLogDays() const {
  const QStringList lines = readAll();
  QStringList days;
  for (qsizetype i = nextHeader(lines, 0); i >= 0; i = nextHeader(lines, i + 1))
    days << dateOfHeader(strings::TrimBlanks(lines.at(i)));
  return days;
}

QStringList OperationLog::GetLogDay(const QString& date) const {
  const QStringList lines = readAll();
  const qsizetype header = headerOf(lines, date);
  if (header < 0) return {};
  qsizetype end = nextHeader(lines, header + 1);
  // The last day has no header after it and runs to the end of the file.
  if (end < 0) end = lines.size();
  QStringList records;
  for (qsizetype i = header + 1; i < end; ++i)
    if (lines.at(i).contains(kRecordMark)) records << lines.at(i);
  return records;
}

bool OperationLog::DeleteLogUpTo(const QString& date, QString* error, const QDate& today) const {
  const TextFile::ReadResult read = TextFile::readLines(mPath);
  if (!read.result.ok()) {
    if (error) *error = read.result.message;
    return false;
  }
  const QStringList& lines = read.lines;
  const qsizetype header = headerOf(lines, date);
  const qsizetype keepFrom = header < 0 ? -1 : nextHeader(lines, header + 1);
  if (keepFrom < 0) return false;
  // The cleaned log starts afresh: its creation date is the day of the deletion.
  const QStringList kept = QStringList{headerLine(), creationLine(today), QString()} + lines.mid(keepFrom);
  const TextFile::Result written = TextFile::writeLines(mPath, kept);
  if (!written.ok()) {
    if (error) *error = written.message;
    return false;
  }
  return true;
}

}  // namespace files
