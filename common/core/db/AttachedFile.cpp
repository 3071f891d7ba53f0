#include "common/core/db/AttachedFile.h"

#include "common/core/db/Connection.h"

#include <QFileInfo>
#include <QUrl>

namespace db {

AttachedFile::AttachedFile(Connection& connection, const QString& path, const QString& alias)
    : mConnection(connection), mAlias(alias) {
  if (!connection.isOpen() || !connection.isFileDatabase() || connection.inTransaction()) return;
  const QFileInfo file(path);
  if (!file.isFile() || file.canonicalFilePath() == QFileInfo(connection.source()).canonicalFilePath()) return;
  // A URI names the file read-only; its path is percent-encoded, so no character of it is read as
  // part of the URI's syntax.
  const QString uri =
      QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro");
  mAttached = connection.execute(QStringLiteral("attach database ? as %1").arg(alias), {uri}).ok;
}

AttachedFile::~AttachedFile() {
  if (mAttached && mConnection.isOpen()) mConnection.execute(QStringLiteral("detach database %1").arg(mAlias));
}

}  // namespace db
