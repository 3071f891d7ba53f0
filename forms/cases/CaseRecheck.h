#pragma once
// Many clerks work on one register under one authority: two of them may complete cases of one right
// at the same moment. A completion reads the rows it acts on before its unit of work begins (to ask
// its questions), and reads them again inside the unit, under the register's write lock, before it
// writes; when another clerk completed the case or changed the right in between, it stops with
// takenMeanwhileMessage() and keeps nothing.

#include "common/core/db/Connection.h"
#include "common/core/db/ReadResults.h"
#include "common/core/ui/Message.h"

#include <QString>
#include <optional>

namespace caserecheck {

/// A row's 项目类型 as a completion read it.
struct ProjectTypeRead {
  bool found = false;          // the row was there
  std::optional<qint16> type;  // its 项目类型; nullopt for Null
  bool operator==(const ProjectTypeRead&) const = default;
};

/// Reads the 项目类型 of the row of table (a name of the program's own) with the 申请序号. With lock,
/// inside a transaction, the row stays locked against other writers until the transaction ends
/// (db::lockingReadSuffix). The failure when the read fails.
db::ReadResult<ProjectTypeRead> readProjectType(db::Connection& connection, const QString& table, qint32 serial,
                                                bool lock);

/// True when the row was read completed (项目类型 above 1000).
bool isCompleted(const ProjectTypeRead& read);

/// The text shown when another clerk got there first: "该项目在此期间已由其他用户办理，本次办理未作任何修改！".
QString takenMeanwhileText();
/// takenMeanwhileText() titled "提示" with the warning icon.
ui::Message takenMeanwhileMessage();

}  // namespace caserecheck
