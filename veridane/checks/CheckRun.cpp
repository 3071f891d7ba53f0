#include "veridane/checks/CheckRun.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/FieldHelpers.h"
#include "veridane/checks/CheckList.h"

#include <QHash>

namespace checks {

db::DbResult Run_Checks(db::Connection& connection, const BoundSql& listQuery, CheckList& list,
                        const RecordCheckContext& context, const QList<ErrDesc>& catalogue,
                        const CheckRunHooks& hooks) {
  db::DbResult result;
  const db::Recordset records = connection.query(listQuery.sql, listQuery.params, &result);
  if (!result) return result;
  const QString keyField = list.delineation() ? QStringLiteral("申请序号") : QStringLiteral("许可证号");
  // The first record of each key, as the forward search from the first record finds it.
  QHash<QString, int> firstOfKey;
  firstOfKey.reserve(records.rowCount());
  for (int i = records.rowCount() - 1; i >= 0; --i) firstOfKey[FieldText(records.at(i), keyField)] = i;

  ErrList errors;
  for (int r = 0; r < list.rowCount(); ++r) {
    if (list.ticked(r)) {
      const auto found = firstOfKey.constFind(list.cell(r, list.keyColumn()));
      if (found != firstOfKey.constEnd()) {
        const db::Record& record = records.at(*found);
        const RecordCheckOutcome outcome =
            list.delineation() ? Check_HD_Record(context, record, errors) : Check_CK_Record(context, record, errors);
        if (!outcome.result && hooks.failed)
          hooks.failed(outcome.result,
                       list.delineation() ? QStringLiteral("Check_HD_Record") : QStringLiteral("Check_CK_Record"));
        if (!list.showRowErrors(r, errors, catalogue) && hooks.failed)
          hooks.failed(db::DbResult::failure(QStringLiteral("错误分类"), 9), QStringLiteral("Show_Row_Errors"));
      }
    }
    if (hooks.progress) hooks.progress(r + 1);
  }
  return db::DbResult::success();
}

}  // namespace checks
