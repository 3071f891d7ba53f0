#pragma once
// The MapGIS plain-text area file (.wap, first line "WMAP9023"): each block of each record's area
// coordinate string becomes one closed arc, one start-point record and one polygon, numbered from 1 in
// record and block order, in longitude and latitude (decimal degrees, "0000.000000"). GBK text with
// CR LF line ends and three empty lines at the end.
//
// Every vertex is read and checked before anything is written: a refused run leaves no file (and an
// existing file of the name as it was).

#include "veltrane/gisexport/ExportCoords.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace gisexport {

class MapGisAreaFile {
 public:
  enum class Status {
    Ok,
    OutOfRange,  // a vertex lies outside longitude 65-140 or latitude 0-80 ("范围超界...")
    Unreadable,  // a string ends before the tokens its counts call for, or a block has no point
    WriteFailed  // the file could not be written ("所选文件无法打开...")
  };
  struct Result {
    Status status = Status::Ok;
    int areas = 0;         // N, the areas written
    int recordIndex = -1;  // the record at fault (index into the strings) for OutOfRange/Unreadable
  };

  /// GetDirect: the direction code of the step from p0 to p1: 1 east (or due north), -1 west (or due
  /// south), 0 when the points are equal.
  static short GetDirect(QPointF p0, QPointF p1);

  /// The areas the file holds for one record's coordinate string: none for an empty string, else
  /// its blocks (readExportRings); nullopt when the string cannot be read.
  static std::optional<std::vector<ExportRing>> recordAreas(const QString& coords);

  /// The lines of the file for the records' coordinate strings, in record order; empty strings
  /// contribute no area. The lines end with three empty ones.
  static Result lines(const QStringList& coordStrings, QStringList& out);

  /// Trans_Mapgis: writes the file (replacing one of that name) from the strings.
  static Result write(const QString& path, const QStringList& coordStrings);
};

}  // namespace gisexport
