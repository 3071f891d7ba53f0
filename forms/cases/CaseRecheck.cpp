/*
 * Reads a case row's type, optionally locking the row, and judges from it whether the case is
 * completed. Two such reads can be compared to detect a change.
 */
#include "forms/cases/CaseRecheck.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/db/WriterLock.h"

namespace caserecheck {

db::ReadResult<ProjectTypeRead> readProjectType(db::Connection& connection, const QString& table, qint32 serial,
                                                bool lock) {
  // The table name goes into the SQL text because a placeholder can only stand for a value.
  const auto rows = connection.query(
      QStringLiteral("select %1 from %2 where %3=?").arg(schema::kProjectType, table, schema::kCaseSerial) +
          (lock ? db::lockingReadSuffix(connection) : QString()),
      {serial});
  if (!rows) return rows.error();
  ProjectTypeRead read;
  read.found = !rows.isEmpty();
  if (read.found) {
    const QVariant value = rows.at(0).value(0);
    // Null leaves the type empty, distinct from a stored 0.
    if (value.isValid() && !value.isNull()) read.type = qint16(value.toInt());
  }
  return read;
}

bool isCompleted(const ProjectTypeRead& read) {
  return read.found && read.type && *read.type > 1000;
}

QString takenMeanwhileText() {
  return QStringLiteral("该项目在此期间已由其他用户办理，本次办理未作任何修改！");
}

ui::Message takenMeanwhileMessage() {
  return {takenMeanwhileText(), QStringLiteral("提示"), ui::MsgIcon::Warning};
}

}  // namespace caserecheck
