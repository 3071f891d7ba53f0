#include "veridane/checks/CheckRun.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/FieldHelpers.h"
#include "veridane/checks/CheckList.h"

#include <QHash>

namespace checks {

db::DbResult Run_Checks(db::Connection& connection, const BoundSql& listQuery, CheckList& list,
                        const RecordCheckContext& context, const QList<ErrDesc>& catalogue,
                        const CheckRunHooks& hooks) {
  const QString keyField = list.delineation() ? QStringLiteral("申请序号") : QStringLiteral("许可证号");
  const QString checkName = list.delineation() ? QStringLiteral("Check_HD_Record") : QStringLiteral("Check_CK_Record");
  // The ticked rows by key, each waiting for the first record of its key in query order.
  QHash<QString, QList<int>> waiting;
  for (int r = 0; r < list.rowCount(); ++r)
    if (list.ticked(r)) waiting[list.cell(r, list.keyColumn())].append(r);
  int done = 0;
  ErrList errors;
  const db::DbResult read = connection.forEachRow(listQuery.sql, listQuery.params, [&](const db::Record& record) {
    const auto found = waiting.find(FieldText(record, keyField));
    if (found == waiting.end()) return true;
    const QList<int> rows = std::move(*found);
    waiting.erase(found);
    const RecordCheckOutcome outcome =
        list.delineation() ? Check_HD_Record(context, record, errors) : Check_CK_Record(context, record, errors);
    if (!outcome.result && hooks.failed) hooks.failed(outcome.result, checkName);
    for (const int r : rows) {
      ErrList shown = errors;  // showing a row adds its counts to the list it is given
      if (!list.showRowErrors(r, shown, catalogue) && hooks.failed)
        hooks.failed(db::DbResult::failure(QStringLiteral("错误分类"), 9), QStringLiteral("Show_Row_Errors"));
      if (hooks.progress) hooks.progress(++done);
    }
    return true;
  });
  if (hooks.progress) hooks.progress(list.rowCount());
  return read;
}

}  // namespace checks
