#pragma once
// The dBASE table beside a GIS export file: a running number, the ticked columns of the exported
// records and the ore-body label and elevations of one area of the record's coordinate string. The
// rows follow the figures of the map file beside the table: the area-file table has one row per area
// the area file writes (none for a record with an empty string), the shapefile table one row per
// record whose string passes the shapefile's structure test.

#include "common/core/db/ColumnInfo.h"
#include "common/core/files/DbfWriter.h"
#include "common/core/helpers/CodeToName.h"
#include "veltrane/gisexport/ShapeCoords.h"

#include <QString>
#include <vector>

namespace db {
class Recordset;
}

namespace gisexport {

/// The fields of the table: "ID" N 5, one per ticked column by its ADO type (numbers C 50 decoded to
/// names, single and double N 15.6, dates D 8, short texts C of twice the defined size up to 127,
/// long texts M 10, other types a field without bytes), then 矿体标识 C 100, 矿体上限 and 矿体下限 N 8.2.
std::vector<dbf::FieldDescriptor> attributeFields(const std::vector<db::ColumnInfo>& ticked);

class AttributeTable {
 public:
  enum class Layout { AreaFile, Shapefile };

  /// Write_Dbf / Write_Dbf_Shp: writes the table at path for the records (in their order). No ticked
  /// column: nothing is written and the result is Ok with no rows. The failure of the writer (a file
  /// that cannot be made, a number too wide for its field) is handed back; nothing is then written.
  static dbf::DbfWriter::Result write(const QString& path, Layout layout, const db::Recordset& records,
                                      const std::vector<db::ColumnInfo>& ticked, const glossary::CodeCaches& caches);
};

}  // namespace gisexport
