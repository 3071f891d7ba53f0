#pragma once
// The lookups of a whole-register run, answered from memory: each table a rule asks about is read
// once, on its first question (or ahead of the run by preload), and every later question is answered
// from counts and first rows kept by key, with the answers the per-record queries of DbCheckLookups
// give on the same data. The overlap search, when given, reads its rows once as well
// (LoadedOverlapRows). The answers are those of the moment each table was read.
//
// A worker's lookups share the tables read by the lookups they are made from and may be asked on
// another thread; a table not yet read is read only on the thread that made the first lookups (the
// others get offThreadRead()). The district names, which a check cannot see fail, are read when a
// worker's lookups are made.

#include "common/core/db/ReadResults.h"
#include "common/core/db/Record.h"
#include "veridane/checks/CheckLookups.h"

#include <QHash>
#include <functional>
#include <memory>

namespace veridane::checks {

class LoadedCheckLookups : public CheckLookups {
 public:
  /// overlap may be empty (no overlap is found).
  LoadedCheckLookups(db::Connection& connection, const forms::ShellSession& session, OverlapQuery overlap = {});
  /// A worker's lookups: the tables of `shared`, its own overlap search and its own lastError.
  LoadedCheckLookups(const LoadedCheckLookups& shared, OverlapQuery overlap);
  ~LoadedCheckLookups() override;

  /// Reads now what the checks of a register kind ask (1 or 0 the mining rights, 2 delineations).
  db::DbResult preload(qint16 kind);

  std::optional<int> serialCount(const QString& table, const QString& serial) override;
  std::optional<int> licenceCount(const QString& table, const QString& licence) override;
  std::optional<int> fieldCount(const QString& table, const QString& field, const QString& value) override;
  std::optional<CaseRows> caseRows(const QString& table, const QString& licence) override;
  QString codeText(const QString& field, const QString& value) override;
  std::optional<bool> overlaps(const QString& area, const QString& key, const AreaExtent& extent) override;

 private:
  class Store;
  using Key = std::function<std::optional<QString>(const db::Record&)>;
  std::optional<int> count(const QString& name, const QString& sql, const Key& key, const QString& value);
  /// The answer of a look-up; nullopt with lastError set when it failed.
  template <class T>
  std::optional<T> kept(const db::ReadResult<T>& answer) {
    if (answer.ok()) return *answer;
    lastError = answer.error();
    return std::nullopt;
  }

  std::shared_ptr<Store> mStore;
  OverlapQuery mOverlap;
};

}  // namespace veridane::checks
