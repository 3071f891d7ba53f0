#pragma once
// The attribute database beside a map library: an SQLite file holding one table per layer that
// carries attributes (registration layers: "OID" integer and "申请序号" text of 50; district layers:
// "OID", "geo_code", "NAME") and the table 重叠信息 of the overlap check. The screens read and write
// the rows through the program's data layer; this class only makes the file and its tables.

#include "mapengine/MapTypes.h"
#include "mapengine/SqliteHandles.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace mapengine {

class AttributeDatabase {
 public:
  /// The attribute database that belongs to a library file: same folder and base name, ".MDB".
  static QString pathFor(const QString& libraryPath);

  /// Opens an existing file (create: makes a new one, failing with AlreadyExists when it exists).
  /// FileMissing, NotALibrary (not an SQLite file), FileLocked on failure, with SQLite's message.
  MapOutcome open(const QString& path, bool create = false);
  void close() { mDb.reset(); }
  bool isOpen() const { return mDb != nullptr; }

  /// True when a table of exactly this name exists.
  bool hasTable(const QString& name) const;
  /// Column names of a table in their order; empty when it does not exist.
  QStringList columns(const QString& table) const;

  /// A registration layer's table: "OID" (integer, the figure's entity id) and "申请序号" (text of 50).
  MapOutcome createLayerTable(const QString& name);
  /// A district layer's table: "OID", "geo_code" (the six-digit code) and "NAME".
  MapOutcome createDistrictTable(const QString& name);
  /// The table 重叠信息: "OID", "区域坐标", "类别", "数据来源".
  MapOutcome createOverlapTable();
  /// Drops a table; an absent name is ignored. A failure with SQLite's message.
  MapOutcome dropTable(const QString& name);

  /// Groups the following statements into one transaction (all or nothing).
  bool begin();
  bool commit();
  void rollback();

  /// An SQL identifier in double quotes, with embedded quotes doubled.
  static QString quoteIdentifier(const QString& name);
  /// The columns of the tables, as SQL column definitions (the same on a server library).
  static QString layerTableColumns();
  static QString districtTableColumns();
  static QString overlapTable();
  static QString overlapTableColumns();

 private:
  MapOutcome createTable(const QString& name, const QString& columns);
  /// Runs a statement; SQLite's message when it failed.
  std::optional<QString> execute(const QString& sql);
  SqlitePtr mDb;
};

}  // namespace mapengine
