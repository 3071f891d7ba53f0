#pragma once
// A connection to a server that was lost (the server restarted or stopped, the network gone): what
// the user is told and what a connection's observer hears. The connection reopens itself on the next
// action (db::Connection); the action that met the loss fails with a failure that says so in the
// program's words, the driver's text following as detail.

#include "common/core/db/DbError.h"

#include <QString>
#include <functional>

namespace db {

/// Where the loss was met: at an ordinary statement (nothing of the action is kept), or at the
/// commit, where the server may have kept the work before the connection went.
enum class LostAt { Statement, Commit };

/// The failure of an action that met a lost connection: connectionLost set, the message telling the
/// user that the connection was interrupted, what became of the work and that the program need not
/// be restarted, then the driver's text as detail. nativeCode is the driver's.
DbResult connectionLostFailure(const DbResult& driverFailure, LostAt at = LostAt::Statement);

/// The user's text of connectionLostFailure, without the detail.
QString connectionLostText(LostAt at = LostAt::Statement);

/// True when a driver's message tells of a lost connection: for a driver that cannot report the
/// state of its connection itself.
bool tellsOfLostConnection(const QString& driverText);

/// True when a driver's message tells of a lock the server gave up waiting for (SQLSTATE 55P03).
bool tellsOfLockTimeout(const QString& driverText);
/// The failure of a statement that waited in vain for a lock another clerk's work held: lockTimedOut
/// set, the message telling the user so and that nothing of the action was kept, the driver's text
/// as detail.
DbResult lockTimedOutFailure(const DbResult& driverFailure);

/// What a connection tells its observer.
enum class ConnectionEvent {
  Lost,     // the connection to the server was found lost; detail: the driver's text
  Reopened  // the connection was opened again with the same login; detail empty
};

/// Told of the events of one connection: source is the data source's name. A password never
/// reaches it.
using ConnectionObserver = std::function<void(ConnectionEvent event, const QString& source, const QString& detail)>;

}  // namespace db
