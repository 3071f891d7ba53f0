#pragma once
// The overlap search's rows for a whole-register run: each table is read once (only the columns the
// search uses) and kept with a grid index of its stored extents, so that a search finds the rows whose
// extent meets the checked area without a query, in the order the table gave them. Each row's region
// is made once per layout, when a search (or the checked project's own region) first needs it. The rows are those of
// the moment of loading. Searches may run on several threads at once; a table not read yet is read
// only on the thread that made the rows (the others get offThreadRead()).

#include "veridane/checks/OverlapSearch.h"

#include <QHash>
#include <memory>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace veridane::checks {

class LoadedOverlapRows : public OverlapRows {
 public:
  LoadedOverlapRows();
  ~LoadedOverlapRows() override;

  db::DbResult firstRow(db::Connection& connection, const QString& table, const QString& keyField, const QVariant& key,
                        std::optional<KeyRow>& found) override;
  db::DbResult candidates(db::Connection& connection, const QString& table, bool numbered, const AreaExtent& extent,
                          const Visit& visit) override;

  /// Reads the table now unless it was read before (a run loads everything ahead of its first record).
  void load(db::Connection& connection, const QString& table) override;

 private:
  class Table;
  /// The table's rows, read now unless read before; the failure of the read (or offThreadRead()).
  db::ReadResult<Table*> table(db::Connection& connection, const QString& name);
  const std::thread::id mOwner;
  std::shared_mutex mTablesLock;
  QHash<QString, std::shared_ptr<Table>> mTables;  // by connection and table name
};

}  // namespace veridane::checks
