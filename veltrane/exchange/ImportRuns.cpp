#include "veltrane/exchange/ImportRuns.h"

#include "common/core/upgrade/RunDisplay.h"

namespace exchange {

namespace {

const QString kRows = QStringLiteral("mrr_import_rows");
const QString kStep = QStringLiteral("mrr_import_step");

// What becomes of a row in the order.
enum Kind { Copied = 0, Hooked = 1, Skipped = 2 };

}  // namespace

ImportRuns::ImportRuns(db::Connection& main, ImportPlan plan, upgrade::RunDisplay& display)
    : mMain(main), mPlan(std::move(plan)), mDisplay(display) {}

ImportRuns::~ImportRuns() {
  if (!mPrepared) return;
  mMain.execute(QStringLiteral("drop table if exists temp.") + kRows);
  mMain.removeFunction(kStep, 1);
}

QString ImportRuns::joined() const {
  return QStringLiteral("temp.%1 o join %2.%3 s on s.rowid = o.id").arg(kRows, mPlan.alias, mPlan.table);
}

bool ImportRuns::prepare() {
  if (!mMain.isFileDatabase() || mPlan.alias.isEmpty() || mPlan.columns.isEmpty()) return false;
  mPrepared = true;
  // Steps the progress for each row a run reaches, and notes how far it came.
  const db::DbResult added = mMain.addFunction(kStep, 1, [this](const QVariantList&) -> std::optional<QVariant> {
    ++mStepped;
    mDisplay.stepProgress();
    return QVariant(1);
  });
  if (!added || !mMain.execute(QStringLiteral("create temp table %1 (seq integer primary key, id integer not null, "
                                              "kind integer not null)")
                                   .arg(kRows)))
    return false;
  // Concatenated: the conditions may name the export's columns, whose names are not searched for %N.
  QString kind = QStringLiteral("case");
  if (!mPlan.skipCondition.isEmpty())
    kind += QStringLiteral(" when (") + mPlan.skipCondition + QStringLiteral(") then ") + QString::number(Skipped);
  if (!mPlan.hookCondition.isEmpty())
    kind += QStringLiteral(" when (") + mPlan.hookCondition + QStringLiteral(") then ") + QString::number(Hooked);
  kind += QStringLiteral(" else ") + QString::number(Copied) + QStringLiteral(" end");
  // Rows given the row ids in the order: the numbers of the order's positions.
  return mMain
      .execute(QStringLiteral("insert into temp.%1 (id, kind) select s.rowid, %2 from %3.%4 s%5 order by %6, s.rowid")
                   .arg(kRows, kind, mPlan.alias, mPlan.table,
                        mPlan.where.isEmpty() ? QString() : QStringLiteral(" where ") + mPlan.where, mPlan.orderBy))
      .ok;
}

db::DbResult ImportRuns::run(qint32& next, const RowHook& hook) {
  std::vector<std::pair<qint64, int>> marked;  // the rows that are no run's, in order
  db::DbResult read = mMain.forEachRow(
      QStringLiteral("select seq, kind from temp.%1 where kind <> %2 order by seq").arg(kRows).arg(Copied),
      [&](const db::Record& row) {
        marked.emplace_back(row.value(0).toLongLong(), row.value(1).toInt());
        return true;
      });
  if (!read) return read;
  const auto highest = mMain.scalar(QStringLiteral("select ifnull(max(seq), 0) from temp.") + kRows);
  if (!highest) return highest.error();
  const qint64 last = highest->toLongLong();
  qint64 first = 1;
  for (const auto& [seq, kind] : marked) {
    if (!copyRun(first, seq - 1, next, hook)) return mReadFailure;
    first = seq + 1;
    if (kind == Skipped)
      mDisplay.stepProgress();
    else if (!hookRows(seq, seq, 0, hook))
      return mReadFailure;
  }
  copyRun(first, last, next, hook);
  return mReadFailure;
}

bool ImportRuns::copyRun(qint64 first, qint64 last, qint32& next, const RowHook& hook) {
  if (first > last) return true;
  QStringList values = mPlan.expressions;
  if (mPlan.numbered) values.prepend(QStringLiteral("?3 + o.seq - ?1"));
  mStepped = 0;
  const db::DbResult written = mMain.execute(
      QStringLiteral("insert into main.%1 (%2) select %3 from %4 where o.seq between ?1 and ?2 and %5(o.seq) "
                     "order by o.seq")
          .arg(mPlan.table, mPlan.columns.join(u','), values.join(u','), joined(), kStep),
      {first, last, next});
  if (written) {
    mCopied += written.rowsAffected;
    if (mPlan.numbered) next += qint32(written.rowsAffected);
    return true;
  }
  // The register refused a row of the run, and kept none of it: the rows go one by one, so that the
  // refused one is named.
  return hookRows(first, last, mStepped, hook);
}

bool ImportRuns::hookRows(qint64 first, qint64 last, qint64 stepped, const RowHook& hook) {
  qint64 index = 0;
  bool goOn = true;
  const db::DbResult read =
      mMain.forEachRow(QStringLiteral("select s.*, s.rowid as %1 from %2 where o.seq between ? and ? order by o.seq")
                           .arg(kSourceRowId, joined()),
                       {first, last}, [&](const db::Record& row) {
                         goOn = hook(row);
                         if (goOn && index++ >= stepped) mDisplay.stepProgress();
                         return goOn;
                       });
  if (!read) mReadFailure = read;
  return goOn && read;
}

}  // namespace exchange
