#pragma once
// The operation log VOR.LOG of the main program: a GBK text file with CR LF line ends, only appended
// to except when old days are deleted. Its lines:
//   ----------《Quarvex-Tessary》系统日志文件----------
//   创建时间:2005年03月01日
//   (empty line)
//   [2005/03/01]                 a day header, written by the first login of a day
//   09:12：用户【ADMIN】登录       record lines: "Hh:Nn", the full-width colon "：", the text
// Readers take a line beginning with "[" as a day header and a line containing "：" as a record
// line; empty lines are skipped. Lines written after midnight by a program that logged in the day
// before stand under the earlier day.
//
// Every operation opens the file, does its work and closes it again. Writers return the file result;
// a text that GBK cannot hold is refused whole (nothing is appended).

#include "common/core/db/ConnectionLoss.h"
#include "common/core/text/TextFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace files {

class OperationLog {
 public:
  /// The log at path (usually the program folder's VOR.LOG, see defaultPath()).
  explicit OperationLog(QString path) : mPath(std::move(path)) {}

  static QString defaultPath();
  const QString& path() const { return mPath; }

  /// Appends the two header lines to the file at path, creating it; the creation date is `today`.
  static TextFile::Result CreateLogFile(const QString& path, const QDate& today = QDate::currentDate());

  /// The login: creates a missing file, writes an empty line and today's day header when the last
  /// day header is not today's, then "用户【" + user (trimmed) + "】登录".
  TextFile::Result LogLogin(const QString& user, const QDateTime& now = QDateTime::currentDateTime()) const;
  /// Appends "用户【" + user + "】退出" (no day header, even when the file is missing).
  TextFile::Result LogExit(const QString& user, const QDateTime& now = QDateTime::currentDateTime()) const;
  /// Appends one record line with the text.
  TextFile::Result WriteLog(const QString& text, const QDateTime& now = QDateTime::currentDateTime()) const;
  /// An observer of a data source's connection (db::Connection::setObserver) that writes a record
  /// line when the connection to the server is lost, with the driver's text on one line, and when
  /// it is reopened. A line that cannot be written is passed over.
  db::ConnectionObserver connectionObserver() const;
  /// The record text of a connection's event.
  static QString connectionEventText(db::ConnectionEvent event, const QString& source, const QString& detail);

  /// Mode 1: the number of record lines; mode 2: 1 when the last day header is today's date, else 0;
  /// any other mode: 0. A missing file counts as empty.
  int LogInfo(int mode, const QDate& today = QDate::currentDate()) const;
  /// The dates of all day headers ("2005/03/01"), in file order.
  QStringList GetLogDays() const;
  /// The record lines of one day (as written, "09:12：..."), in file order; empty when the day is not
  /// in the file or has no records.
  QStringList GetLogDay(const QString& date) const;
  /// Deletes that day and all days before it. The file is rewritten in one step with its two header
  /// lines, `today` as the creation date, an empty line, and every line from the next day header on.
  /// False, with the file unchanged, when the day is the last of the file or not in it, or when the
  /// file cannot be read or rewritten (then *error says why).
  bool DeleteLogUpTo(const QString& date, QString* error = nullptr, const QDate& today = QDate::currentDate()) const;

  /// Helpers of the line format.
  static QString headerLine();
  static QString creationLine(const QDate& date);
  static QString dayHeader(const QDate& date);
  static QString recordLine(const QString& text, const QDateTime& when);

 private:
  QStringList readAll() const;
  QString mPath;
};

}  // namespace files
