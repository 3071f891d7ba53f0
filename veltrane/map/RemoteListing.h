#pragma once
// The remote layers of the result list: each layer's table in RemoteMapData.MDB, its default columns
// and the filter between the table and the OID of a hit, and the listing of a remote layer's hits
// with each cell decoded (Code_To_Name, then " yyyy/mm/dd" for a date).

#include "veltrane/map/ResultListing.h"

#include "common/core/helpers/CodeToName.h"

#include <QString>
#include <optional>

namespace mapwindow {

/// One row of the remote layer table.
struct RemoteLayerRow {
  QString layer;         // "远程采矿-采矿申请登记" ...
  QString table;         // "ck采矿申请登记" ...
  QString defaults;      // the default columns, each followed by ","
  QString hitFilter;     // " where  oid=", " where 项目类型<1000 and oid=" ...
  bool textKey = false;  // 申请序号 is a text
};

/// The row of a layer; nullopt for a layer no row names.
std::optional<RemoteLayerRow> remoteLayerRow(const QString& layer);

class RemoteListing {
 public:
  /// database: RemoteMapData.MDB; caches: the login's code caches (outliving the listing).
  RemoteListing(QString database, const std::vector<glossary::DicEntry>& dic,
                const std::vector<glossary::MineralCode>& minerals)
      : mDatabase(std::move(database)), mDic(dic), mMinerals(minerals) {}

  /// The columns of the layer's table in field order, ticked when the name followed by "," occurs in
  /// the row's default text. Empty when the layer has no row or the table cannot be read.
  std::vector<OfferedColumn> offeredColumns(const QString& layer) const;
  /// The hits of the remote layer in the hit file: the chosen columns of each hit's record within the
  /// layer's filter. A hit whose OID is no number ends the reading; so does any other failure.
  ResultRows load(const QString& hitFile, const QString& layer, const QStringList& columns) const;
  /// RemoteSET_FOCUS's lookup: the OID of the first record of the layer's table with that 申请序号
  /// (compared as a number or a text, as the layer's table keeps it); 0 when there is none; the
  /// failure when the database cannot be opened or read.
  db::ReadResult<qint64> oidOf(const QString& layer, const QString& serial) const;

 private:
  QString mDatabase;
  const std::vector<glossary::DicEntry>& mDic;
  const std::vector<glossary::MineralCode>& mMinerals;
};

}  // namespace mapwindow
