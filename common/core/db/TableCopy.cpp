#include "common/core/db/TableCopy.h"

#include "common/core/db/BusyWait.h"
#include "common/core/db/PreparedStatement.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace db {

namespace {

constexpr int kRowsPerWrite = 500;
const QString kAttached = QStringLiteral("mrr_copy_source");
const QString kAttachedTarget = QStringLiteral("mrr_copy_target");

/// Table and column names go into the SQL text: only plain names (letters, digits, "_") are taken.
bool isPlainName(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
  return plain.match(name).hasMatch();
}

/// The target's columns that the source has too, as (source spelling, target spelling).
QList<std::pair<QString, QString>> sharedColumns(const QStringList& source, const QStringList& target) {
  QList<std::pair<QString, QString>> shared;
  for (const QString& column : target)
    for (const QString& candidate : source)
      if (candidate.compare(column, Qt::CaseInsensitive) == 0) {
        shared.append({candidate, column});
        break;
      }
  return shared;
}

/// Gives the file attached as alias the journal and sync settings of its own connection, so that a
/// work file written through another connection stays a scratch file. A setting that cannot be read
/// fails.
DbResult takeSettings(Connection& on, const QString& alias, Connection& owner) {
  static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9]+$"));
  for (const char* setting : {"journal_mode", "synchronous"}) {
    const auto read = owner.scalar(QStringLiteral("pragma %1").arg(QLatin1String(setting)));
    if (!read) return read.error();
    const QString value = read->toString();
    if (word.match(value).hasMatch())
      on.execute(QStringLiteral("pragma %1.%2=%3").arg(alias, QLatin1String(setting), value));
  }
  return DbResult::success();
}

/// Runs statement on a connection with file attached as alias (with the settings of settingsOf,
/// when given). The statement is its own transaction: SQLite takes the write lock of the one file it
/// inserts into and only reads the other, so the file read stays open to other writers and the
/// commit spans one file.
DbResult runAttached(Connection& on, const QString& file, const QString& alias, const QString& statement,
                     const QVariantList& params, Connection* settingsOf = nullptr) {
  DbResult r = on.execute(QStringLiteral("attach database ? as %1").arg(alias), {file});
  if (!r) return r;
  if (settingsOf) r = takeSettings(on, alias, *settingsOf);
  if (r) {
    BusyWatch watch;
    r = on.execute(statement, params);
  }
  const DbResult detached = on.execute(QStringLiteral("detach database %1").arg(alias));
  return r && !detached ? detached : r;
}

}  // namespace

TableCopy::TableCopy(Connection& source, Connection& target) : mSource(source), mTarget(target) {}

TableCopy::TableCopy(Connection& target) : mSource(target), mTarget(target) {}

TableCopy::~TableCopy() = default;

bool TableCopy::bothFiles() const {
  return mSource.isFileDatabase() && mTarget.isFileDatabase();
}

// An open transaction on either side keeps SQLite from attaching (or from seeing its rows).
bool TableCopy::copiesInsideSqlite() const {
  return bothFiles() && !sameFile() && !mSource.inTransaction() && !mTarget.inTransaction();
}

bool TableCopy::sameFile() const {
  return &mSource == &mTarget ||
         QFileInfo(mSource.source()).canonicalFilePath() == QFileInfo(mTarget.source()).canonicalFilePath();
}

DbResult TableCopy::copy(const QString& sourceTable, const QString& targetTable) {
  mMethod = Method::None;
  const QString target = targetTable.isEmpty() ? sourceTable : targetTable;
  if (!mSource.isOpen() || !mTarget.isOpen()) return DbResult::failure(QStringLiteral("数据库未连接"));
  if (!isPlainName(sourceTable) || !isPlainName(target))
    return DbResult::failure(QStringLiteral("表名无效: %1").arg(isPlainName(sourceTable) ? target : sourceTable));
  if (!mSource.tableExists(sourceTable)) return DbResult::failure(QStringLiteral("找不到表: %1").arg(sourceTable));
  if (!mTarget.tableExists(target)) return DbResult::failure(QStringLiteral("找不到表: %1").arg(target));
  const QStringList sourceColumns = mSource.columns(sourceTable);
  const QStringList targetColumns = mTarget.columns(target);
  const auto columns = sharedColumns(sourceColumns, targetColumns);
  QStringList from, to;
  for (const auto& [sourceName, targetName] : columns) {
    if (!isPlainName(sourceName) || !isPlainName(targetName))
      return DbResult::failure(QStringLiteral("字段名无效: %1").arg(sourceName));
    from << sourceName;
    to << targetName;
  }
  if (from.isEmpty()) return DbResult::failure(QStringLiteral("%1 与 %2 没有相同的字段").arg(sourceTable, target));
  // Tables of the same columns in the same order copy as "select *", which lets SQLite move whole
  // stored records instead of single values.
  const bool sameShape = from.size() == sourceColumns.size() && to.size() == targetColumns.size() &&
                         std::equal(from.begin(), from.end(), to.begin(), [](const QString& a, const QString& b) {
                           return a.compare(b, Qt::CaseInsensitive) == 0;
                         });
  if (mHook || mRefused) {
    const QString select = QStringLiteral("select %1 from %2").arg(from.join(u','), sourceTable);
    return copyThroughHook([&](const auto& visit) { return mSource.forEachRow(select, visit); }, target);
  }
  const QString insert = QStringLiteral("insert into %1 (%2) ").arg(target, to.join(u','));
  // The source's own open transaction may hold rows that another connection cannot see yet.
  if (bothFiles() && !mSource.inTransaction()) {
    if (sameFile()) {
      mMethod = Method::SameFile;
      return mTarget.execute(insert + QStringLiteral("select %1 from %2").arg(from.join(u','), sourceTable));
    }
    // SQLite keeps an attached file until the end of a transaction that read it: inside the caller's
    // transaction the rows are copied one by one instead.
    if (!mTarget.inTransaction())
      return copyInsideSqlite(
          sameShape ? QStringLiteral("insert into %1 select * from %2.%3").arg(target, kAttached, sourceTable)
                    : insert + QStringLiteral("select %1 from %2.%3").arg(from.join(u','), kAttached, sourceTable));
  }
  QStringList marks;
  for (int i = 0; i < to.size(); ++i) marks << QStringLiteral("?");
  return copyRowByRow(QStringLiteral("select %1 from %2").arg(from.join(u','), sourceTable),
                      insert + QStringLiteral("values (%1)").arg(marks.join(u',')), int(to.size()));
}

DbResult TableCopy::copyInsideSqlite(const QString& statement) {
  mMethod = Method::AttachedFile;
  return runAttached(mTarget, mSource.source(), kAttached, statement, {});
}

DbResult TableCopy::copyRowByRow(const QString& select, const QString& insert, int columnCount) {
  mMethod = Method::RowByRow;
  std::optional<Transaction> tx;
  if (!mTarget.inTransaction()) {
    tx.emplace(mTarget);
    if (!tx->started()) return tx->startResult();
  }
  std::vector<QVariantList> rows;
  rows.reserve(kRowsPerWrite);
  int copied = 0;
  DbResult written = DbResult::success();
  const auto flush = [&] {
    written = mTarget.executeMany(insert, rows);
    copied += int(rows.size());
    rows.clear();
    return bool(written);
  };
  const DbResult read = mSource.forEachRow(select, [&](const Record& record) {
    rows.emplace_back(record.values().begin(), record.values().begin() + columnCount);
    return int(rows.size()) < kRowsPerWrite || flush();
  });
  if (!read) return read;
  if (!written || (!rows.empty() && !flush())) return written;
  if (tx)
    if (const DbResult r = tx->commit(); !r) return r;
  return DbResult::success(copied);
}

DbResult TableCopy::checkTarget(const QString& target) {
  if (!mTarget.isOpen()) return DbResult::failure(QStringLiteral("数据库未连接"));
  if (!isPlainName(target)) return DbResult::failure(QStringLiteral("表名无效: %1").arg(target));
  if (!mTarget.tableExists(target)) return DbResult::failure(QStringLiteral("找不到表: %1").arg(target));
  return DbResult::success();
}

DbResult TableCopy::copyFrom(const RowReader& read, const QString& targetTable) {
  mMethod = Method::None;
  if (const DbResult checked = checkTarget(targetTable); !checked) return checked;
  return copyThroughHook(read, targetTable);
}

DbResult TableCopy::copySelect(const QString& select, const QVariantList& params, const QString& targetTable) {
  mMethod = Method::None;
  if (const DbResult checked = checkTarget(targetTable); !checked) return checked;
  if (!mSource.isOpen()) return DbResult::failure(QStringLiteral("数据库未连接"));
  if (!mHook && !mRefused && copiesInsideSqlite()) return copySelectInsideSqlite(select, params, targetTable);
  return copyThroughHook([&](const auto& visit) { return mSource.forEachRow(select, params, visit); }, targetTable);
}

DbResult TableCopy::copySelectInsideSqlite(const QString& select, const QVariantList& params, const QString& target) {
  const auto described = mSource.query(QStringLiteral("select * from (%1) mrr_rows limit 0").arg(select), params);
  if (!described) return described.error();
  QStringList from, to;
  for (const auto& [sourceName, targetName] : sharedColumns(described.fields().names(), mTarget.columns(target))) {
    if (!isPlainName(sourceName) || !isPlainName(targetName))
      return DbResult::failure(QStringLiteral("字段名无效: %1").arg(sourceName));
    from << sourceName;
    to << targetName;
  }
  if (from.isEmpty()) return DbResult::failure(QStringLiteral("%1 没有可复制的字段").arg(target));
  mMethod = Method::AttachedFile;
  return runAttached(mSource, mTarget.source(), kAttachedTarget,
                     QStringLiteral("insert into %1.%2 (%3) select %4 from (%5) mrr_rows")
                         .arg(kAttachedTarget, target, to.join(u','), from.join(u','), select),
                     params, &mTarget);
}

DbResult TableCopy::copyThroughHook(const RowReader& read, const QString& target) {
  mMethod = Method::RowByRow;
  std::optional<Transaction> tx;
  if (!mTarget.inTransaction()) {
    tx.emplace(mTarget);
    if (!tx->started()) return tx->startResult();
  }
  startRun(target);
  const DbResult readResult = read([&](const Record& record) { return passRow(record, target); });
  mInsert.reset();
  if (!readResult) return readResult;
  if (!mFailed) return mFailed;
  if (tx)
    if (const DbResult r = tx->commit(); !r) return r;
  return DbResult::success(mCopied);
}

void TableCopy::startRun(const QString& target) {
  mNumber = 0;
  mCopied = 0;
  mReported = 0;
  mSharedTo.reset();
  mTargetColumns = mTarget.columns(target);
  mFailed = DbResult::success();
}

bool TableCopy::passRow(const Record& record, const QString& target) {
  if (!mSharedTo) {
    mSharedFrom.clear();
    mSharedTo.emplace();
    for (const auto& [from, to] : sharedColumns(record.fields().names(), mTargetColumns)) {
      mSharedFrom.push_back(record.fields().indexOf(from));
      *mSharedTo << to;
    }
  }
  Row row;
  row.columns = *mSharedTo;
  row.values.reserve(qsizetype(mSharedFrom.size()));
  for (const int from : mSharedFrom) row.values << record.value(from);
  ++mNumber;
  if (mHook && !mHook(mNumber, record, row)) {
    reportProgress(mNumber);
    return true;
  }
  const DbResult written = writeRow(target, row);
  reportProgress(mNumber);
  if (written) {
    ++mCopied;
    return true;
  }
  if (mRefused && mRefused(mNumber, written)) return true;
  mFailed = written;
  return false;
}

void TableCopy::reportProgress(qint64 rowsDone) {
  if (!mProgress || rowsDone <= mReported) return;
  mReported = rowsDone;
  mProgress(rowsDone);
}

DbResult TableCopy::writeRow(const QString& target, const Row& row) {
  if (row.columns.isEmpty()) return mTarget.execute(QStringLiteral("insert into %1 default values").arg(target));
  if (!mInsert || target != mInsertTarget || row.columns != mInsertColumns) {
    QStringList marks;
    for (const QString& column : row.columns) {
      if (!isPlainName(column)) return DbResult::failure(QStringLiteral("字段名无效: %1").arg(column));
      marks << QStringLiteral("?");
    }
    mInsert.reset();
    mInsert = std::make_unique<PreparedStatement>(
        mTarget,
        QStringLiteral("insert into %1 (%2) values (%3)").arg(target, row.columns.join(u','), marks.join(u',')));
    mInsertTarget = target;
    mInsertColumns = row.columns;
  }
  // A server ends the whole transaction on a failed statement: there a row that may be refused
  // gets a savepoint of its own, so that dropping it keeps the rows before it.
  if (!mRefused || mTarget.isFileDatabase()) return mInsert->run(row.values);
  Transaction own(mTarget);
  if (!own.started()) return own.startResult();
  const DbResult written = mInsert->run(row.values);
  return written ? own.commit() : written;
}

namespace {

const QString kRowFunction = QStringLiteral("mrr_copy_row");

/// Where the scan of a mapped copy's statement stands: the rows it has passed and the row that
/// stopped it for the hook.
struct MappedScan {
  qint64 rowsBefore = 0;  // rows done before the statement
  qint64 seen = 0;        // rows the statement has reached
  qint64 lastRow = 0;     // row id of the last row reached
  std::optional<qint64> marked;
};

}  // namespace

DbResult TableCopy::copyMapped(const QString& sourceTable, const QString& targetTable, const Mapping& mapping) {
  mMethod = Method::None;
  const QString target = targetTable.isEmpty() ? sourceTable : targetTable;
  if (!mHook) return DbResult::failure(QStringLiteral("映射复制缺少行处理"));
  if (!mSource.isOpen() || !mTarget.isOpen()) return DbResult::failure(QStringLiteral("数据库未连接"));
  if (!isPlainName(sourceTable) || !isPlainName(target))
    return DbResult::failure(QStringLiteral("表名无效: %1").arg(isPlainName(sourceTable) ? target : sourceTable));
  if (!mSource.tableExists(sourceTable)) return DbResult::failure(QStringLiteral("找不到表: %1").arg(sourceTable));
  if (!mTarget.tableExists(target)) return DbResult::failure(QStringLiteral("找不到表: %1").arg(target));
  for (const QString& column : mapping.columns)
    if (!isPlainName(column)) return DbResult::failure(QStringLiteral("字段名无效: %1").arg(column));
  if (mapping.columns.size() != mapping.expressions.size())
    return DbResult::failure(QStringLiteral("映射字段数不符: %1").arg(target));
  const QString whole = QStringLiteral("select * from ") + sourceTable;
  const bool rowIds = mSource.execute(QStringLiteral("select rowid from %1 limit 0").arg(sourceTable)).ok;
  if (!copiesInsideSqlite() || !rowIds || mapping.columns.isEmpty())
    return copyThroughHook([&](const auto& visit) { return mSource.forEachRow(whole, visit); }, target);
  if (DbResult r = mTarget.execute(QStringLiteral("attach database ? as %1").arg(kAttached), {mSource.source()}); !r)
    return r;
  const DbResult copied = copyMappedInsideSqlite(sourceTable, target, mapping);
  const DbResult detached = mTarget.execute(QStringLiteral("detach database %1").arg(kAttached));
  return copied && !detached ? detached : copied;
}

// The rows go in runs, each one INSERT … SELECT in row-id order from the row after the last one
// done. The function in its condition counts the rows it reaches and stops the statement at a row
// the mapping marks; a statement that fails stops at the row it was writing. The rows before the stop
// go again in a run of their own, the stopped row through the hook, and the next run starts after it.
DbResult TableCopy::copyMappedInsideSqlite(const QString& sourceTable, const QString& target, const Mapping& mapping) {
  mMethod = Method::Mapped;
  // A deferred transaction: BEGIN IMMEDIATE would also take the write lock of the attached source,
  // and its commit would then fail while another program reads that file.
  if (DbResult r = mTarget.execute(QStringLiteral("begin")); !r) return r;
  startRun(target);
  MappedScan scan;
  const DbResult added = mTarget.addFunction(kRowFunction, 2, [&](const QVariantList& args) -> std::optional<QVariant> {
    if (args.at(1).toLongLong() != 0) {
      scan.marked = args.at(0).toLongLong();
      return std::nullopt;
    }
    scan.lastRow = args.at(0).toLongLong();
    if (++scan.seen % 1024 == 0) reportProgress(scan.rowsBefore + scan.seen - 1);
    return QVariant(1);
  });
  if (!added) {
    mTarget.execute(QStringLiteral("rollback"));
    return added;
  }
  const QString condition = mapping.hookCondition.trimmed().isEmpty() ? QStringLiteral("0") : mapping.hookCondition;
  const auto statement = [&](bool checked) {
    return QStringLiteral(
               "insert into %1 (%2) select %3 from %4.%5 where rowid >= ? and rowid <= ? and %6(rowid, %7) "
               "order by rowid")
        .arg(target, mapping.columns.join(u','), mapping.expressions.join(u','), kAttached, sourceTable, kRowFunction,
             checked ? QStringLiteral("(") + condition + u')' : QStringLiteral("0"));
  };
  const QString checkedRun = statement(true), plainRun = statement(false);
  const auto run = [&](const QString& sql, qint64 first, qint64 last) {
    scan = MappedScan();
    scan.rowsBefore = mNumber;
    const DbResult r = mTarget.execute(sql, {first, last});
    if (r) {
      mNumber += r.rowsAffected;
      mCopied += r.rowsAffected;
      reportProgress(mNumber);
    }
    return r;
  };
  constexpr qint64 kLowest = std::numeric_limits<qint64>::min(), kHighest = std::numeric_limits<qint64>::max();
  DbResult failure = DbResult::success();
  for (qint64 first = kLowest;;) {
    const DbResult r = run(checkedRun, first, kHighest);
    if (r) break;
    if (!scan.marked && scan.seen == 0) {  // a failure of the statement itself, not of a row
      failure = r;
      break;
    }
    const qint64 stop = scan.marked ? *scan.marked : scan.lastRow;
    if (stop > first && !run(plainRun, first, stop - 1)) failure = hookRows(sourceTable, first, stop - 1, target);
    if (failure) failure = hookRows(sourceTable, stop, stop, target);
    if (!failure || stop == kHighest) break;
    first = stop + 1;
  }
  mTarget.removeFunction(kRowFunction, 2);
  mInsert.reset();
  if (!failure) {
    mTarget.execute(QStringLiteral("rollback"));
    return failure;
  }
  if (const DbResult r = mTarget.execute(QStringLiteral("commit")); !r) {
    mTarget.execute(QStringLiteral("rollback"));
    return r;
  }
  return DbResult::success(mCopied);
}

DbResult TableCopy::hookRows(const QString& sourceTable, qint64 first, qint64 last, const QString& target) {
  const DbResult read = mSource.forEachRow(
      QStringLiteral("select * from %1 where rowid >= ? and rowid <= ? order by rowid").arg(sourceTable), {first, last},
      [&](const Record& record) { return passRow(record, target); });
  if (!read) mFailed = read;
  return mFailed;
}

}  // namespace db
