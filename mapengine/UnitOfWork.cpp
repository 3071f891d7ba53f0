#include "mapengine/UnitOfWork.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/Invariant.h"
#include "mapengine/AttachedAttributes.h"
#include "mapengine/LibraryAccess.h"
#include "mapengine/LibraryStore.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/WriteScope.h"

#include <QElapsedTimer>

namespace mapengine {

namespace {

QString injectedFault() {
  return QStringLiteral("测试注入的故障");
}

QString otherRegister() {
  return QStringLiteral("服务器上的图库只能与同一数据库中的登记库一同写入");
}

QString casesText(const QList<CaseRef>& cases) {
  QStringList lines;
  for (const CaseRef& c : cases) lines << c.layer + QLatin1Char('\t') + c.key;
  return lines.join(QLatin1Char('\n'));
}

QList<CaseRef> casesOf(const QString& text) {
  QList<CaseRef> cases;
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab > 0) cases.append({line.left(tab), line.mid(tab + 1)});
  }
  return cases;
}

// Begins a write of the library. When other programs changed the file's layers meanwhile, the file
// is opened again and the write begun anew (the unit holds nothing of the old file yet), for as long
// as a write waits for a lock. attachFailure: why the attribute database could not join it.
std::unique_ptr<WriteScope> beginWrite(MapLibrary& library, LibraryState& state, WriteScope::Lock lock,
                                       QString& attachFailure) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    // The attribute database joins the library's connection before its write begins (SQLite
    // attaches only outside a transaction); a library without one still takes figure-only work.
    if (lock == WriteScope::Lock::FileAndAttributes && !state.write.open())
      attachFailure = Attached::attach(state).value_or(QString());
    auto scope = std::make_unique<WriteScope>(state, lock);
    if (scope->started() || !scope->layersChanged() || waited.elapsed() >= state.busyTimeoutMs) return scope;
    scope.reset();
    library.reloadIfPending();  // opens the file again
  }
}

}  // namespace

bool UnitOfWork::setFaultHook(MapLibrary& library, FaultHook hook) {
  // Also while a reload waits (the server gone): a hook must be disarmed whatever the library's state.
  LibraryState* state = LibraryAccess::heldState(library);
  if (!state) return false;
  state->faultHook = std::move(hook);
  return true;
}

bool UnitOfWork::fault(FaultPoint point) {
  return mState && mState->faultHook && mState->faultHook(point);
}

UnitOfWork::UnitOfWork(MapLibrary& library, db::Connection* registerDb, Redraw redraw, const QString& label)
    : mLibrary(library), mRedraw(std::move(redraw)), mLabel(label) {
  library.reloadIfPending();  // a write left the library to be opened again at its next use
  mState = LibraryAccess::state(library);
  if (mState && mState->activeUnit) {
    MRR_INVARIANT(mState->write.open(), "a unit joins an outer unit only while its write is open");
    mOuter = mState->activeUnit;
    mStarted = mOuter->mStarted;
    joinRegister(registerDb);
    if (!mOuter->mRedraw) mOuter->mRedraw = mRedraw;
    return;
  }
  beginOutermost(registerDb);
}

void UnitOfWork::beginOutermost(db::Connection* registerDb) {
  if (fault(FaultPoint::Begin)) return fail(injectedFault());
  if (!mState) return fail(QStringLiteral("图库未打开"));
  if (mState->readOnly) return fail(QStringLiteral("图库以只读方式打开，不能写入"));
  if (registerDb && !mLibrary.takesRegister(*registerDb)) return fail(otherRegister());
  if (registerDb) {
    // The register's commit must be this unit's to order: a transaction already open would commit later.
    if (registerDb->inTransaction()) return fail(QStringLiteral("登记库已有进行中的事务"));
    mRegisterError = registerDb->beginTransaction();
    if (!mRegisterError) return fail(mRegisterError.message);
    mRegister = registerDb;
    mRegisterBegun = true;
  }
  mScope = beginWrite(mLibrary, *mState, WriteScope::Lock::FileAndAttributes, mAttachFailure);
  if (!mScope->started()) return fail(QStringLiteral("图库写入无法开始：%1").arg(mScope->failure()));
  mState->activeUnit = this;
  mStarted = true;
}

void UnitOfWork::joinRegister(db::Connection* registerDb) {
  if (!registerDb || registerDb == mOuter->mRegister) return;
  if (mOuter->mRegister) return mOuter->fail(QStringLiteral("一个操作只能写一个登记库"));
  if (!mLibrary.takesRegister(*registerDb)) return mOuter->fail(otherRegister());
  if (registerDb->inTransaction()) return mOuter->fail(QStringLiteral("登记库已有进行中的事务"));
  mOuter->mRegisterError = registerDb->beginTransaction();
  if (!mOuter->mRegisterError) return mOuter->fail(mOuter->mRegisterError.message);
  mOuter->mRegister = registerDb;
  mOuter->mRegisterBegun = true;
}

UnitOfWork::~UnitOfWork() {
  // An inner unit left without commit leaves its work to the outer one (its failures are already
  // the outer one's); the outermost one rolls every store back.
  // The unit it joined may have committed already (then none is active), but no other may have begun.
  MRR_INVARIANT(!mOuter || !mState || !mState->activeUnit || mState->activeUnit == mOuter,
                "a unit ends before the unit it joined");
  if (mDone || mOuter) return;
  if (mState && mState->activeUnit == this) mState->activeUnit = nullptr;
  rollbackAll();
}

QString UnitOfWork::failure() const {
  return mOuter ? mOuter->failure() : mFailure;
}

void UnitOfWork::fail(const QString& why) {
  if (mOuter) return mOuter->fail(why);
  if (mFailure.isEmpty()) mFailure = why.isEmpty() ? QStringLiteral("操作失败") : why;
}

void UnitOfWork::rollbackAll() {
  mScope.reset();  // a scope ended without commit rolls the library back
  if (mRegisterBegun) mRegister->rollback();
  mRegisterBegun = false;
}

// --- attribute rows ---

bool UnitOfWork::attributeWrite(const std::function<std::optional<QString>()>& write) {
  if (!mStarted || !failure().isEmpty()) return false;
  if (fault(FaultPoint::AttributeWrite)) {
    fail(injectedFault());
    return false;
  }
  if (!Attached::isAttached(*mState)) {
    fail(QStringLiteral("图形属性库未连接：%1").arg((mOuter ? mOuter : this)->mAttachFailure));
    return false;
  }
  const LibraryStore::Failure failure = write();
  if (failure) fail(*failure);
  return !failure;
}

bool UnitOfWork::attributesReadable() {
  if (mStarted && Attached::isAttached(*mState)) return true;
  fail(QStringLiteral("图形属性库未连接"));
  return false;
}

namespace {

const QString kOid = QStringLiteral("OID");
const QString kCaseKey = QStringLiteral("申请序号");

// The value of a read that went through, or nullopt with the unit failed.
template <class T>
std::optional<T> readValue(UnitOfWork& unit, const db::ReadResult<T>& read) {
  if (!read.ok()) {
    unit.fail(read.error().message);
    return std::nullopt;
  }
  return read.value();
}

}  // namespace

std::optional<QList<qint64>> UnitOfWork::figureIds(const QString& table, const QString& key) {
  const std::optional<QList<QStringList>> found = rows({table, {kOid}, kCaseKey, key});
  if (!found) return std::nullopt;
  QList<qint64> ids;
  for (const QStringList& row : *found) ids << qint64(row.value(0).toDouble());
  return ids;
}

bool UnitOfWork::deleteRows(const QString& table) {
  return attributeWrite([&] { return mState->store->deleteAttributeRows(*mState, table, {}, {}); });
}

bool UnitOfWork::deleteRows(const QString& table, const QString& key) {
  return attributeWrite([&] { return mState->store->deleteAttributeRows(*mState, table, kCaseKey, key); });
}

bool UnitOfWork::dropTable(const QString& table) {
  return attributeWrite([&] { return mState->store->dropAttributeTable(*mState, table); });
}

bool UnitOfWork::makeTable(const QString& table, const std::vector<AttributeField>& fields) {
  return attributeWrite([&] { return mState->store->makeAttributeTable(*mState, table, fields); });
}

bool UnitOfWork::addColumn(const QString& table, const AttributeField& field) {
  return attributeWrite([&] { return mState->store->addAttributeField(*mState, table, field); });
}

bool UnitOfWork::makeIndex(const QString& index, const QString& table, const QString& column, bool unique) {
  return attributeWrite([&] { return mState->store->makeAttributeIndex(*mState, index, table, column, unique); });
}

std::optional<QStringList> UnitOfWork::tables() {
  if (!attributesReadable()) return std::nullopt;
  return readValue(*this, mState->store->attributeTables(*mState));
}

std::optional<QStringList> UnitOfWork::columns(const QString& table) {
  if (!attributesReadable()) return std::nullopt;
  const std::optional<std::vector<AttributeColumn>> columns =
      readValue(*this, mState->store->attributeColumns(*mState, table));
  if (!columns) return std::nullopt;
  QStringList names;
  for (const AttributeColumn& column : *columns) names << column.name;
  return names;
}

std::optional<std::vector<AttributeColumn>> UnitOfWork::declaredColumns(const QString& table) {
  if (!attributesReadable()) return std::nullopt;
  return readValue(*this, mState->store->attributeColumns(*mState, table));
}

bool UnitOfWork::insertRow(const QString& table, const QStringList& columns, const QVariantList& values) {
  return insertRows(table, columns, {values});
}

bool UnitOfWork::insertRows(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows) {
  return attributeWrite([&] { return mState->store->insertAttributeRows(*mState, table, columns, rows); });
}

bool UnitOfWork::insertRows(const QString& table, const std::vector<std::pair<qint64, QString>>& rows) {
  for (const auto& [oid, key] : rows)
    if (!insertRow(table, {kOid, kCaseKey}, {oid, key})) return false;
  return true;
}

std::optional<QList<QStringList>> UnitOfWork::rows(const AttributeQuery& query) {
  if (!attributesReadable()) return std::nullopt;
  QList<QStringList> found;
  if (const LibraryStore::Failure failure =
          mState->store->eachAttributeRow(*mState, query, [&](const QStringList& row) { found << row; })) {
    fail(*failure);
    return std::nullopt;
  }
  return found;
}

// --- journal ---

void UnitOfWork::noteCases(const QList<CaseRef>& cases) {
  UnitOfWork& top = root();
  for (const CaseRef& c : cases)
    if (!top.mCases.contains(c)) top.mCases.append(c);
}

bool UnitOfWork::settle(qint64 journalId) {
  return attributeWrite([&]() -> LibraryStore::Failure {
    const db::ReadResult<bool> removed = mState->store->removeJournalEntry(*mState, journalId);
    if (!removed.ok()) return removed.error().message;
    return std::nullopt;
  });
}

bool UnitOfWork::writeJournal() {
  const db::ReadResult<qint64> id = mState->store->addJournalEntry(*mState, mLabel, casesText(mCases));
  if (!id.ok()) {
    fail(id.error().message);
    return false;
  }
  mJournalId = *id;
  return true;
}

void UnitOfWork::clearJournal() {
  // An entry that stays (this write failing) only makes the next start draw the cases again.
  QString unused;  // a write of the library file alone attaches nothing
  const std::unique_ptr<WriteScope> write = beginWrite(mLibrary, *mState, WriteScope::Lock::File, unused);
  WriteScope& scope = *write;
  if (!scope.started()) return;
  const db::ReadResult<bool> removed = mState->store->removeJournalEntry(*mState, mJournalId);
  if (!removed.ok()) return;
  if (scope.commit() != MapError::None || *removed || !mRedraw) return;
  // The start of another program sharing the library settled the entry while this unit was between
  // its commits, perhaps from the register as it stood before: the cases are drawn again.
  UnitOfWork redraw(mLibrary);
  if (mRedraw(redraw, mCases).isEmpty()) redraw.commit();
}

db::ReadResult<QList<JournalEntry>> UnitOfWork::unfinished(MapLibrary& library) {
  LibraryState* state = LibraryAccess::state(library);
  if (!state) return db::DbResult::failure(QStringLiteral("图库未打开"));
  if (state->store->joinedConnection()) return QList<JournalEntry>();  // its units commit with the register: no journal
  const db::ReadResult<QList<QStringList>> rows = state->store->journalEntries(*state);
  if (!rows.ok()) return rows.error();
  QList<JournalEntry> entries;
  for (const QStringList& row : *rows) entries.append({row.value(0).toLongLong(), row.value(1), casesOf(row.value(2))});
  return entries;
}

// --- commit ---

WorkOutcome UnitOfWork::commit() {
  if (mDone) return mOutcome;  // a second call reports what the first did
  mDone = true;
  if (mOuter) {
    const QString failed = failure();
    mOutcome = {failed.isEmpty() ? WorkStatus::Committed : WorkStatus::NothingStored, failed, {}};
    return mOutcome;
  }
  if (mState && mState->activeUnit == this) mState->activeUnit = nullptr;
  mOutcome = finishOutermost();
  return mOutcome;
}

WorkOutcome UnitOfWork::finishOutermost() {
  if (mFailure.isEmpty() && fault(FaultPoint::BeforeLibraryCommit)) fail(injectedFault());
  if (mFailure.isEmpty() && mRegisterBegun && !oneTransaction()) writeJournal();
  if (!mFailure.isEmpty() || !mStarted) {
    rollbackAll();
    return {WorkStatus::NothingStored, mFailure, mRegisterError};
  }
  const MapOutcome committed = mScope->commit();
  mScope.reset();
  if (!committed.ok()) {
    rollbackAll();
    return {WorkStatus::NothingStored, describeWithReason(committed), {}};
  }
  if (mRegisterBegun && oneTransaction()) return commitOneTransaction();
  if (mRegisterBegun) {
    mRegisterBegun = false;
    if (fault(FaultPoint::BeforeRegisterCommit)) {
      mRegister->rollback();
      return afterRegisterRefused(db::DbResult::failure(injectedFault()));
    }
    if (const db::DbResult r = mRegister->commit(); !r) return afterRegisterRefused(r);
  }
  if (mJournalId && !fault(FaultPoint::BeforeJournalClear)) clearJournal();
  return {WorkStatus::Committed, {}, {}};
}

bool UnitOfWork::oneTransaction() const {
  return mRegister && mState && mState->store->joinedConnection();
}

// Register and library on one server connection: the library's write was a nested transaction of the
// register's, and the register's commit stores both. When it fails, neither holds the work, and the
// library's memory (which took the write as kept) is read again from the server at its next use.
WorkOutcome UnitOfWork::commitOneTransaction() {
  mRegisterBegun = false;
  db::DbResult r = db::DbResult::failure(injectedFault());
  if (fault(FaultPoint::BeforeRegisterCommit))
    mRegister->rollback();
  else
    r = mRegister->commit();
  if (r) return {WorkStatus::Committed, {}, {}};
  mState->reloadPending = true;
  return {WorkStatus::NothingStored, r.message, r};
}

QString UnitOfWork::settleEntry(MapLibrary& library, const Redraw& redraw, const JournalEntry& entry) {
  UnitOfWork unit(library);  // rolled back, with a half-done drawing, unless it commits
  QString problem = redraw(unit, entry.cases);
  if (problem.isEmpty() && unit.settle(entry.id)) problem = unit.commit().failure;
  if (problem.isEmpty() && !unit.failure().isEmpty()) problem = unit.failure();
  return problem;
}

WorkOutcome UnitOfWork::afterRegisterRefused(const db::DbResult& refusal) {
  // The library holds work the register does not: its cases are drawn again from the register.
  const QString problem =
      mRedraw ? settleEntry(mLibrary, mRedraw, {mJournalId, mLabel, mCases}) : QStringLiteral("没有重绘图形的方法");
  if (problem.isEmpty()) return {WorkStatus::RegisterRefused, refusal.message, refusal};
  return {WorkStatus::RecoveryPending, refusal.message + QStringLiteral("；") + problem, refusal};
}

}  // namespace mapengine
