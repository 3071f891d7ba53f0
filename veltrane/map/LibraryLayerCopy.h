#pragma once
// The import of layers from another map library (转入数据), without widgets: each chosen layer is
// copied with its entities into the open library, and each of its attribute tables into a new table
// of the open library's attribute database, the rows' OIDs rewritten to the copied entities', the
// entity template recorded in "TMPLT_" where the layer has component templates, a unique index on
// OID, the tables bound to the new layer and the new entities given their template. One layer is
// one unit of work: it comes with all its rows or not at all.

#include "common/core/db/Connection.h"
#include "forms/coords/MapContext.h"
#include "mapengine/MapLibrary.h"

namespace mapengine {
class UnitOfWork;
}

#include <QString>
#include <QStringList>
#include <functional>

namespace mapwindow {

class LibraryLayerCopy {
 public:
  explicit LibraryLayerCopy(forms::MapContext& context) : mContext(context) {}

  /// Opens the library to import from and its attribute database, both read-only; false when the
  /// library cannot be opened (its attribute database may be missing: its layers then bring no rows).
  bool open(const QString& libraryPath);
  /// Closes both (a later import can open them again).
  void close();
  /// The layers of the library to import from, in library order.
  QStringList layerNames() const;

  enum class Status { Copied, NotCopied, Failed };
  struct Result {
    Status status = Status::Failed;
    QString failure;  // Failed: what went wrong (the layer is then not in the open library)
  };
  /// Copies the layer under its own name. NotCopied when the library refuses the copy (a layer of
  /// that name exists, or the source layer is gone).
  Result importLayer(const QString& name);

  /// A name is taken when `taken` says so. The rule without length limit: the prefix, then the prefix
  /// followed by 1, 2, ... The 8-character rule: the prefix cut to 8 characters followed by the
  /// numbers that keep it within 8 characters, then the base one character shorter, and so on;
  /// "" when none is free.
  static QString helpFormTableName_AnyLen(const QString& prefix, const std::function<bool(const QString&)>& taken);
  static QString helpFormTableName_8Len(const QString& prefix, const std::function<bool(const QString&)>& taken);

 private:
  struct TableCopy;
  bool copyTable(mapengine::UnitOfWork& unit, const TableCopy& copy);

  forms::MapContext& mContext;
  mapengine::MapLibrary mSource;
  db::Connection mSourceAttributes;
};

}  // namespace mapwindow
