#pragma once
// The three kinds of remote registration database the server dialog links to: mining rights,
// exploration rights, oil and gas. Indexed as the dialog's kind options (0 采矿, 1 探矿, 2 油气).

#include <QString>
#include <QStringList>

namespace serverlink {

struct RemoteKind {
  QString caption;         // the option's caption, "采矿权数据库" ...
  QString kindText;        // the link's kind: "采矿", "探矿", "油气"
  QString requiredTable;   // the table a login to this kind requires
  QString databaseColumn;  // the column of 词表 holding the kind's database name
  QStringList layers;      // the remote tables offered for an extraction, in list order
  QString code;            // the extraction tables' prefix: "ck", "tk", "yq"
  QString layerPrefix;     // the remote layers' prefix: "远程采矿-" ...
};

constexpr int kRemoteKindCount = 3;

/// The kind of an option index; indexes outside 0..2 give the mining kind.
const RemoteKind& remoteKind(int index);
/// The option index of a kind text; -1 for any other text.
int remoteKindIndex(const QString& kindText);

}  // namespace serverlink
