#pragma once
// The lookups of a whole-register run, answered from memory: each table a rule asks about is read
// once, on its first question (or ahead of the run by preload), and every later question is answered
// from counts and first rows kept by key, with the answers the per-record queries of DbCheckLookups
// give on the same data. The overlap search, when given, reads its rows once as well
// (LoadedOverlapRows). The answers are those of the moment each table was read.

#include "common/core/db/Record.h"
#include "veridane/checks/CheckLookups.h"

#include <QHash>
#include <functional>

namespace checks {

class LoadedCheckLookups : public CheckLookups {
 public:
  /// overlap may be empty (no overlap is found).
  LoadedCheckLookups(db::Connection& connection, const ShellSession& session, OverlapQuery overlap = {});

  /// Reads now what the checks of a register kind ask (1 or 0 the mining rights, 2 delineations).
  db::DbResult preload(qint16 kind);

  std::optional<int> serialCount(const QString& table, const QString& serial) override;
  std::optional<int> licenceCount(const QString& table, const QString& licence) override;
  std::optional<int> fieldCount(const QString& table, const QString& field, const QString& value) override;
  std::optional<CaseRows> caseRows(const QString& table, const QString& licence) override;
  QString codeText(const QString& field, const QString& value) override;
  std::optional<bool> overlaps(const QString& area, const QString& key, const AreaExtent& extent) override;

 private:
  // Counts of one table by key; false when its read failed (lastError set).
  using Counts = QHash<QString, int>;
  using Key = std::function<std::optional<QString>(const db::Record&)>;
  bool counts(const QString& name, const QString& sql, const Key& key, const Counts*& found);
  bool districts();

  db::Connection& mConnection;
  const ShellSession& mSession;
  OverlapQuery mOverlap;
  QHash<QString, Counts> mCounts;  // by table and question
  QHash<QString, QHash<QString, CaseRows>> mCases;
  std::optional<QHash<QString, QString>> mDistricts;
};

}  // namespace checks
