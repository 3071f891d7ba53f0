#pragma once
// The outcome of a database operation: success, or the driver's message for the user or the log.

#include <QString>

namespace db {

/// The nativeCode of opening a database file with a wrong password (the number Jet gave it).
constexpr int kWrongPasswordCode = 3031;

struct DbResult {
  bool ok = true;
  QString message;     // the driver's text when !ok
  int nativeCode = 0;  // the driver's error number where it gives one
  int rowsAffected = -1;
  // The connection to the server was lost: message then tells the user so in the program's words,
  // with the driver's text as detail (db::connectionLostFailure).
  bool connectionLost = false;
  // The server gave up waiting for a lock another session held (its lock timeout): message then tells
  // the user so in the program's words, the driver's text following (db::lockTimedOutFailure).
  bool lockTimedOut = false;

  explicit operator bool() const { return ok; }
  static DbResult success(int rows = -1) { return {true, {}, 0, rows, false}; }
  static DbResult failure(const QString& message, int code = 0) { return {false, message, code, -1, false}; }
};

}  // namespace db
