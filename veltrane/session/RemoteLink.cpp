/*
 * Joins table names, A and B giving "A,B,", and closes the link; closing again does no harm.
 */
#include "veltrane/session/RemoteLink.h"

namespace session {

QString RemoteLink::tableListText() const {
  QString text;
  for (const QString& name : gRemoteTableList) text += name + u',';
  return text;
}

void RemoteLink::closeLink() {
  if (gRemoteConn) gRemoteConn->close();
  gRemoteConn.reset();
  gRemoteNotLinked = true;
}

}  // namespace session
