/*
 * Adds the rows of several source databases to one target, source by source. Do_Merge settles the
 * target connection, checks each source and passes the accepted ones to mergeSource, which opens a
 * transaction and runs Merge_Table over a fixed list of tables. Failures travel up as DbResult
 * values, and Do_Merge turns them into log lines and entries of the outcome, which finish reports
 * at the end. The connections opened by the checks stay in members until closeConnections or the
 * destructor.
 */
#include "veridane/report/DatabaseMerge.h"

#include "common/core/db/ColumnInfo.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/TableCopy.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/SerialNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/RunDisplay.h"
#include "veridane/report/MergeCheck.h"
#include "veridane/report/MergeKeys.h"

#include <QFileInfo>

namespace veridane::merge {

namespace {

/// A target column that takes the source's value: same name (letter case ignored) and type class.
struct MergeColumn {
  // Both spellings are kept, because the source record is read by its own column name and the
  // target row is written by the target's.
  QString target;
  QString source;
};

std::vector<MergeColumn> mergeColumns(db::Connection& source, db::Connection& target, const QString& table) {
  const std::vector<db::ColumnInfo> from = db::columnInfos(source, table);
  const std::vector<db::ColumnInfo> to = db::columnInfos(target, table);
  std::vector<MergeColumn> columns;
  // Starts at 1 because the target's first column gets a new number in Merge_Table, never the
  // source's value. The first source column of the same name decides: if its type class differs,
  // the target column is left out of the copied rows.
  for (size_t i = 1; i < to.size(); ++i)
    for (const db::ColumnInfo& s : from)
      if (s.name.compare(to[i].name, Qt::CaseInsensitive) == 0) {
        if (db::FieldTypeClass(s.adoType) == db::FieldTypeClass(to[i].adoType)) columns.push_back({to[i].name, s.name});
        break;
      }
  return columns;
}

// A write refused because the disk is full: SQLite's SQLITE_FULL on a database file, the server's
// disk_full (SQLSTATE 53100) or its "No space left on device" through ODBC.
bool isDiskFull(const db::DbResult& failure, const db::Connection& target) {
  // SQLite keeps the primary result code in the low byte of an extended one, so the mask reduces
  // both forms to the same number: 269 is 256 + 13 and gives 13.
  if (target.isFileDatabase()) return (failure.nativeCode & 0xFF) == 13;
  return failure.message.contains(QStringLiteral("53100")) ||
         failure.message.contains(QStringLiteral("No space left on device"), Qt::CaseInsensitive);
}

void informRun(QWidget* parent, const QString& text) {
  ui::notify(parent, text, ui::MsgIcon::Information, QStringLiteral("提示"));
}

}  // namespace

// The display is held by reference and has to outlive this object.
DatabaseMerge::DatabaseMerge(upgrade::RunDisplay& display, Log appendLine, QWidget* parent)
    : mDisplay(display), mLog(std::move(appendLine)), mParent(parent) {}

DatabaseMerge::~DatabaseMerge() = default;

// The array size is fixed in MergeTables: a table added here needs that number raised, and a
// missing entry would compile and leave an empty table name.
MergeTables DatabaseMerge::mergeTables() {
  const QString& serial = schema::kCaseSerial;
  return {{{schema::kRegisterTable, serial},
           {schema::kChangeTable, serial},
           {schema::kExtensionTable, serial},
           {schema::kTransferTable, serial},
           {schema::kArchiveTable, serial},
           {schema::kCancellationTable, serial},
           {schema::kPlanningAreaTable, serial},
           {schema::kDelineationTable, serial},
           {schema::kPenaltyTable, QStringLiteral("序号")},
           {schema::kDocumentTable, QStringLiteral("序号")}}};
}

// The list is rebuilt first, so what the caller had in tables is lost. On a failure the entry
// concerned and those after it still hold 0.
db::DbResult DatabaseMerge::Get_Max_Keys(db::Connection& target, MergeTables& tables) {
  tables = mergeTables();
  for (MergeTableInfo& entry : tables) {
    const db::SerialResult highest = db::GetMaxSerial(target, entry.TableName);
    if (!highest.ok) return highest.error;
    entry.MaxKey = highest.serial;
  }
  return db::DbResult::success();
}

db::DbResult DatabaseMerge::Merge_Table(db::Connection& source, db::Connection& target, MergeTableInfo& entry,
                                        qint64& added) {
  added = 0;
  const QString& table = entry.TableName;
  // A table missing on either side is a failure, not a skip, so mergeSource gives up the whole
  // source.
  if (!source.tableExists(table) || !target.tableExists(table))
    return db::DbResult::failure(QStringLiteral("找不到表: ") + table);
  const SameDataKey key = sameDataKey(table);
  const std::vector<MergeColumn> columns = mergeColumns(source, target, table);
  const QString firstColumn = target.columns(table).value(0);
  // The text is built once; the row hook runs it with the key values of each source row.
  const QString remove = QStringLiteral("delete from ") + table + keyCondition(key);
  const auto counted = source.scalar(QStringLiteral("select count(*) from ") + table);
  if (!counted) return counted.error();
  // Read again: a table merged before may share the numbering (项目档案 that of 采矿申请登记).
  const db::SerialResult highest = db::GetMaxSerial(target, table);
  if (!highest.ok) return highest.error;
  entry.MaxKey = highest.serial;
  const qint64 rows = counted->toLongLong();
  // Asked before the first row is written. The count includes rows the hook will leave out, so it
  // is an upper bound of the numbers needed.
  if (const db::DbResult left = db::serialsLeft(table, entry.MaxKey, rows); !left) return left;
  if (rows > 0) mDisplay.startProgress(rows);
  qint64 next = entry.MaxKey + 1;
  // The hook can only answer true or false, so a failed delete is kept here for the check after
  // the copy.
  db::DbResult removed = db::DbResult::success();
  db::TableCopy copy(source, target);
  copy.setRowHook([&](qint64, const db::Record& from, db::TableCopy::Row& row) {
    mDisplay.stepProgress();
    // After one failed delete the remaining rows are all refused, so nothing more is deleted or
    // added for this table.
    if (!removed || db::FieldText(from, key.leaveOutColumn).isEmpty()) return false;
    removed = target.execute(remove, keyValues(key, from));
    if (!removed) return false;
    row.columns = QStringList{firstColumn};
    // A number is used up only by a row that is passed on. With MaxKey 120 and three source rows,
    // one of them with an empty key column, the other two get 121 and 122.
    row.values = QVariantList{next++};
    for (const MergeColumn& c : columns) {
      row.columns << c.target;
      row.values << from.value(c.source);
    }
    return true;
  });
  const db::DbResult copied = copy.copy(table);
  mDisplay.hideProgress();
  // Tested before the result of the copy, since a copy whose rows were merely refused need not
  // report a failure itself.
  if (!removed) return removed;
  if (!copied) return copied;
  added = copied.rowsAffected;
  // next is already one past the last number used: with 121 and 122 given it is 123, and the range
  // recorded is 121 to 122. If no row was passed on, the range ends one below its start.
  if (const db::DbResult recorded = db::recordSerialsGiven(target, table, qint32(entry.MaxKey + 1), qint32(next - 1));
      !recorded)
    return recorded;
  return copied;
}

// Each return before the commit leaves the transaction uncommitted, so tables already merged from
// this source are undone along with the failing one.
db::DbResult DatabaseMerge::mergeSource(db::Connection& source, db::Connection& target) {
  MergeTables tables;
  db::Transaction tx(target);
  if (!tx.started()) return tx.startResult();
  if (const db::DbResult r = Get_Max_Keys(target, tables); !r) return r;
  for (MergeTableInfo& entry : tables) {
    mLog(QStringLiteral("导入【") + entry.TableName + QStringLiteral("】表..."));
    qint64 added = 0;
    if (const db::DbResult r = Merge_Table(source, target, entry, added); !r) return r;
    mLog(QStringLiteral("共导入数据") + QString::number(added) + QStringLiteral("条"));
  }
  return tx.commit();
}

MergeOutcome DatabaseMerge::Do_Merge(const QString& targetPath, const QStringList& sources, const QString& ownSource,
                                     db::Connection* ownConnection, const QString& templatePath) {
  MergeOutcome outcome;
  if (targetPath.isEmpty()) {
    informRun(mParent, QStringLiteral("请指定汇总目标数据库文件！"));
    return outcome;
  }
  db::Connection* target = nullptr;
  // The tool's own database is already open: its connection is used without a check, and
  // closeConnections does not touch it.
  if (targetPath == ownSource && ownConnection) {
    target = ownConnection;
  } else {
    switch (Check_Merge_DB(targetPath, mTargetConn, templatePath, mParent)) {
      case kCheckForeign:
        informRun(mParent, QStringLiteral("汇总目标数据库文件非采矿权数据库,请重新选择！"));
        return outcome;
      case kCheckUnreadable:
        informRun(mParent, QStringLiteral("汇总目标数据库文件打开出现错误,请检查是否允许打开该数据库！"));
        return outcome;
      case kCheckNotUpgraded:
        informRun(mParent, QStringLiteral("汇总目标数据库文件结构未经核实整理和升级,不能进行汇总！"));
        return outcome;
      default:
        target = mTargetConn.get();
    }
  }
  // Tested after the target, so when both are missing the user is told about the target first.
  if (sources.isEmpty()) {
    informRun(mParent, QStringLiteral("请指定导入数据库文件！"));
    return outcome;
  }
  outcome.started = true;
  mDisplay.setBusy(true);
  for (const QString& path : sources) {
    mLog(QStringLiteral("导入数据库：") + path);
    const int checked = Check_Merge_DB(path, mSourceConn, templatePath, mParent);
    // A refused source is only logged and listed as skipped; the run goes on. Past this point
    // mSourceConn is the accepted source.
    if (checked != kCheckAccepted) {
      mLog(checked == kCheckForeign      ? QStringLiteral("数据库文件非采矿权数据库，未导入...")
           : checked == kCheckUnreadable ? QStringLiteral("数据库文件打开出现错误，未导入...")
                                         : QStringLiteral("数据库文件未经核实整理和升级，未导入..."));
      outcome.skipped << path;
      continue;
    }
    if (const db::DbResult merged = mergeSource(*mSourceConn, *target); !merged) {
      // A full disk gets a plain sentence in place of the database's own error text.
      const QString why = isDiskFull(merged, *target) ? QStringLiteral("磁盘空间已满，无法写入汇总目标数据库。")
                                                      : db::errorText(merged);
      mLog(QStringLiteral("导入失败，本数据库的数据均未写入：") + why);
      outcome.failed << path + QStringLiteral("：") + why;
    } else {
      outcome.merged << path;
    }
  }
  mDisplay.setBusy(false);
  finish(outcome);
  return outcome;
}

// Skipped sources do not change the closing message; they appear in the log and in
// outcome.skipped. Only a failed source turns it into a warning, which then also lists what was
// merged.
void DatabaseMerge::finish(const MergeOutcome& outcome) {
  if (outcome.failed.isEmpty()) {
    informRun(mParent, QStringLiteral("汇总完毕！"));
    return;
  }
  QString text = QStringLiteral("汇总结束，以下数据库导入失败，其数据均未写入：\r\n") +
                 outcome.failed.join(QStringLiteral("\r\n"));
  if (!outcome.merged.isEmpty())
    text += QStringLiteral("\r\n已导入：\r\n") + outcome.merged.join(QStringLiteral("\r\n"));
  ui::notify(mParent, text, ui::MsgIcon::Warning, QStringLiteral("提示"));
}

// Either pointer is null if its check never opened a connection, for example when the target was
// the tool's own database.
void DatabaseMerge::closeConnections() {
  if (mTargetConn) mTargetConn->close();
  if (mSourceConn) mSourceConn->close();
}

}  // namespace veridane::merge
