#pragma once
// The link to a remote registration database (the province's server or a shared database file) and
// the dial-up connection it may run over: one object, set by the server dialog on a successful login
// and read by the screens that work on the link (query, overlap check, remote registration). While no
// link is open the not-linked flag is set and the other fields describe nothing.

#include "common/core/db/Connection.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace session {

struct RemoteLink {
  std::shared_ptr<db::Connection> gRemoteConn;  // the linked database; null or closed while not linked
  bool gRemoteNotLinked = true;
  bool gRemoteIsMdb = false;     // the linked database is a database file (date literals as DateValue)
  QString gRemoteStatusText;     // "当前连接：【office】--服务器名：server" or "【path】"
  QString gRemoteDBKind;         // "采矿", "探矿" or "油气"
  QStringList gRemoteTableList;  // the tables and views the last login attempt listed, in list order
  /// The open dial-up connection (0: none). It outlives the dialogs; the screens that use the link
  /// offer to hang it up when they close.
  qint32 gRasConn = 0;

  /// The table list as the text the screens read: each name followed by ",".
  QString tableListText() const;
  bool linked() const { return !gRemoteNotLinked && gRemoteConn && gRemoteConn->isOpen(); }
  /// Closes and releases the connection and marks no link (the closing screens' step).
  void closeLink();
};

}  // namespace session
