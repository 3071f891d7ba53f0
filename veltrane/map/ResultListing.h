#pragma once
// What the query result list shows: the columns a layer's table offers with their first ticks, and
// the rows of the hits of one layer in the hit file, each cell decoded for display (Decode_Values).
// Hits are read in the file's order; a hit whose key is not a number ends the reading.

#include "common/core/db/ReadResults.h"
#include "common/core/db/Schema.h"
#include "common/core/helpers/Glossary.h"

#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {
class Connection;
}

namespace mapwindow {

struct OfferedColumn {
  QString name;
  bool ticked = false;
};

struct ResultRows {
  QStringList headers;     // the listed columns, 申请序号 last
  std::vector<int> sizes;  // declared size of each column (text), 0 for other types
  std::vector<QStringList> rows;
  bool complete = true;  // false when the reading stopped early (a bad key or a failed query)
  db::DbResult read;     // the failure of the query that stopped the reading
};

class ResultListing {
 public:
  ResultListing(db::Connection& mainConn, const std::vector<glossary::MineralCode>& minerals)
      : mMainConn(mainConn), mMinerals(minerals) {}

  /// The register the rows come from.
  db::Connection& connection() const { return mMainConn; }
  /// ini_Sysprv: the columns never offered for choice (7).
  static QStringList systemColumns();
  static QStringList defaultColumns();
  /// The table whose rows a layer's hits name (采矿申请受理: 采矿申请登记).
  static QString tableOf(const QString& layer);
  /// Init_FieldList: the columns of the layer's table that are offered, in table order, ticked as
  /// the layer's defaults say.
  std::vector<OfferedColumn> offeredColumns(const QString& layer) const;
  /// The listed columns for the ticked ones: those in order, then 申请序号.
  static QStringList listedColumns(const std::vector<OfferedColumn>& offered);

  /// Load_Result: the hits of the layer in the hit file (lines naming exactly that layer).
  ResultRows load(const QString& hitFile, const QString& layer, const QStringList& columns) const;
  /// Decode_Values of one cell by its column's declared type; the failure when a code's name cannot be
  /// read.
  db::ReadResult<QString> decode(const QString& column, db::ColumnType type, const QVariant& value) const;

 private:
  db::Connection& mMainConn;
  const std::vector<glossary::MineralCode>& mMinerals;
};

}  // namespace mapwindow
