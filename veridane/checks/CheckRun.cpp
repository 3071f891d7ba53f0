#include "veridane/checks/CheckRun.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "veridane/checks/CheckList.h"

#include <QHash>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace veridane::checks {

namespace {

class RunState {
 public:
  RunState(CheckList& list, const RecordCheckContext& context, const QList<ErrDesc>& catalogue,
           const CheckRunHooks& hooks)
      : mList(list), mContext(context), mCatalogue(catalogue), mHooks(hooks) {}

  RecordCheckOutcome check(const RecordCheckContext& context, const db::Record& record, ErrList& errors) const {
    return mList.delineation() ? Check_HD_Record(context, record, errors) : Check_CK_Record(context, record, errors);
  }

  // The record's results in the rows of its key, as the calling thread shows them.
  void show(const RecordCheckOutcome& outcome, const ErrList& errors, const QList<int>& rows) {
    const QString checkName =
        mList.delineation() ? QStringLiteral("Check_HD_Record") : QStringLiteral("Check_CK_Record");
    if (!outcome.result && mHooks.failed) mHooks.failed(outcome.result, checkName);
    for (const int r : rows) {
      ErrList shown = errors;  // showing a row adds its counts to the list it is given
      if (!mList.showRowErrors(r, shown, mCatalogue) && mHooks.failed)
        mHooks.failed(db::DbResult::failure(QStringLiteral("错误分类"), 9), QStringLiteral("Show_Row_Errors"));
      if (mHooks.progress) mHooks.progress(++mDone);
    }
  }

  void checkHere(const db::Record& record, const QList<int>& rows) {
    ErrList errors;
    const RecordCheckOutcome outcome = check(mContext, record, errors);
    show(outcome, errors, rows);
  }

  const RecordCheckContext& context() const { return mContext; }

 private:
  CheckList& mList;
  const RecordCheckContext& mContext;
  const QList<ErrDesc>& mCatalogue;
  const CheckRunHooks& mHooks;
  int mDone = 0;
};

// Checks records on worker threads while the calling thread goes on reading, and shows each result on
// the calling thread in query order as soon as it and those before it are done. Records travel in
// chunks, so that the threads seldom meet at the lock. The calling thread helps with the checks when
// too many wait, and at the end.
class ParallelChecks {
 public:
  /// records: how many records the run expects to check.
  ParallelChecks(RunState& run, const CheckRunHooks& hooks, size_t records) : mRun(run) {
    const int threads = std::max(1, QThread::idealThreadCount());
    // A short run still spreads over the threads.
    mChunkRecords = std::clamp(records / (size_t(threads) * 4), size_t(1), kMaxChunkRecords);
    for (int i = 0; i <= threads; ++i) mWorkers.push_back(hooks.makeWorker());  // 0: the calling thread
    for (const CheckWorker& w : mWorkers)
      mContexts.push_back({mRun.context().enabled, mRun.context().para, *w.lookups, mRun.context().today});
    for (size_t w = 1; w < mWorkers.size(); ++w) mThreads.emplace_back([this, w] { serve(w); });
  }

  ~ParallelChecks() {
    {
      const std::lock_guard lock(mLock);
      mStopping = true;
    }
    mWake.notify_all();
    mThreads.clear();  // joins
  }

  void add(const db::Record& record, QList<int> rows) {
    if (!mFilling) mFilling = std::make_unique<Chunk>();
    mFilling->records.push_back({record, std::move(rows), {}, {}, {}});
    if (mFilling->records.size() < mChunkRecords) return;
    publish();
    showFinished();
    while (pending() >= kMaxPendingChunks) {
      if (!checkOne(0)) waitForFront();
      showFinished();
    }
  }

  void finish() {
    if (mFilling) publish();
    while (checkOne(0)) showFinished();
    while (pending() > 0) {
      waitForFront();
      showFinished();
    }
  }

 private:
  struct Checked {
    db::Record record;
    QList<int> rows;
    ErrList errors;
    RecordCheckOutcome outcome;
    std::function<void()> deferred;
  };
  struct Chunk {
    std::vector<Checked> records;
    bool done = false;  // under mLock
  };

  void publish() {
    {
      const std::lock_guard lock(mLock);
      mChunks.push_back(std::move(mFilling));
    }
    mWake.notify_one();
  }

  size_t pending() {
    const std::lock_guard lock(mLock);
    return mChunks.size();
  }

  // The next chunk nobody took yet, or null.
  Chunk* claim() {
    const std::lock_guard lock(mLock);
    const size_t index = size_t(mClaimed - mFirst);
    if (index >= mChunks.size()) return nullptr;
    ++mClaimed;
    return mChunks[index].get();
  }

  bool checkOne(size_t w) {
    Chunk* chunk = claim();
    if (!chunk) return false;
    for (Checked& c : chunk->records) {
      c.outcome = mRun.check(mContexts[w], c.record, c.errors);
      if (mWorkers[w].takeDeferred) c.deferred = mWorkers[w].takeDeferred();
    }
    {
      const std::lock_guard lock(mLock);
      chunk->done = true;
    }
    mFrontDone.notify_one();
    return true;
  }

  void waitForFront() {
    std::unique_lock lock(mLock);
    mFrontDone.wait(lock, [this] { return mChunks.empty() || mChunks.front()->done; });
  }

  // Shows the finished chunks at the front, in order; a record whose check failed on a worker is
  // checked again here with the run's own lookups.
  void showFinished() {
    while (true) {
      std::unique_ptr<Chunk> front;
      {
        const std::lock_guard lock(mLock);
        if (mChunks.empty() || !mChunks.front()->done) return;
        front = std::move(mChunks.front());
        mChunks.pop_front();
        ++mFirst;
      }
      for (Checked& c : front->records) {
        if (!c.outcome.result) {
          mRun.checkHere(c.record, c.rows);
          continue;
        }
        if (c.deferred) c.deferred();
        mRun.show(c.outcome, c.errors, c.rows);
      }
    }
  }

  void serve(size_t w) {
    while (true) {
      {
        std::unique_lock lock(mLock);
        mWake.wait(lock, [&] { return mStopping || mClaimed - mFirst < mChunks.size(); });
        if (mStopping) return;
      }
      mWake.notify_one();  // more may wait than this thread takes
      while (checkOne(w)) {
      }
    }
  }

  static constexpr size_t kMaxChunkRecords = 64;
  static constexpr size_t kMaxPendingChunks = 256;
  RunState& mRun;
  std::vector<CheckWorker> mWorkers;
  std::vector<RecordCheckContext> mContexts;
  size_t mChunkRecords = 1;
  std::unique_ptr<Chunk> mFilling;  // the chunk being read, calling thread only
  std::mutex mLock;
  std::deque<std::unique_ptr<Chunk>> mChunks;  // from the oldest chunk not shown yet
  quint64 mFirst = 0;                          // the sequence number of mChunks.front()
  quint64 mClaimed = 0;                        // the sequence number of the next chunk to take
  std::condition_variable mWake;
  std::condition_variable mFrontDone;
  bool mStopping = false;
  std::vector<std::jthread> mThreads;  // last: joined before the rest goes
};

}  // namespace

db::DbResult Run_Checks(db::Connection& connection, const BoundSql& listQuery, CheckList& list,
                        const RecordCheckContext& context, const QList<ErrDesc>& catalogue,
                        const CheckRunHooks& hooks) {
  const QString keyField = list.delineation() ? schema::kCaseSerial : schema::kLicenceNo;
  // The ticked rows by key, each waiting for the first record of its key in query order.
  QHash<QString, QList<int>> waiting;
  for (int r = 0; r < list.rowCount(); ++r)
    if (list.ticked(r)) waiting[list.cell(r, list.keyColumn())].append(r);
  RunState run(list, context, catalogue, hooks);
  std::optional<ParallelChecks> parallel;
  if (hooks.makeWorker) parallel.emplace(run, hooks, size_t(waiting.size()));
  const db::DbResult read = connection.forEachRow(listQuery.sql, listQuery.params, [&](const db::Record& record) {
    const auto found = waiting.find(db::FieldText(record, keyField));
    if (found == waiting.end()) return true;
    QList<int> rows = std::move(*found);
    waiting.erase(found);
    if (parallel)
      parallel->add(record, std::move(rows));
    else
      run.checkHere(record, rows);
    return true;
  });
  if (parallel) parallel->finish();
  if (hooks.progress) hooks.progress(list.rowCount());
  return read;
}

}  // namespace veridane::checks
