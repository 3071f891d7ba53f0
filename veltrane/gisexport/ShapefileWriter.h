#pragma once
// The polygon shapefile (.shp with its index .shx, shape type 5) of the records' area coordinate
// strings: one polygon record per string that passes the structure test, its blocks as parts, in
// longitude and latitude (decimal degrees). Both files are written beside their targets and put in
// place only when complete, so a failure leaves no half-written pair.

#include <QString>
#include <QStringList>

namespace gisexport {

class ShapefileWriter {
 public:
  enum class Status { Ok, WriteFailed };
  struct Result {
    Status status = Status::Ok;
    int records = 0;  // polygon records written (the count the window reports)
  };

  /// TransToShape: writes shpPath and the .shx beside it (the last three characters replaced by
  /// "shx") from the strings in record order; strings that fail the structure test are left out.
  static Result write(const QString& shpPath, const QStringList& coordStrings);
};

}  // namespace gisexport
