#pragma once
// The MapGIS plain-text line file (.wal, first line "WMAP9021") of four map-sheet control points: one
// closed line through the points in the order typed, in longitude and latitude (decimal degrees,
// "0000.000000"), GBK text with CR LF line ends and three empty lines at the end. The points are
// typed as Gauss plane coordinates (X, Y in metres) or as packed degrees (dd.mmss).
//
// All four points are converted and checked before anything is written: a refused run leaves no file.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace gisexport {

class ControlPointsLine {
 public:
  enum class InputKind { Plane, Geographic };
  /// The typed texts: point p (1 to 4) at 2p - 2 (X or longitude) and 2p - 1 (Y or latitude).
  using PointTexts = std::array<QString, 8>;

  enum class Status {
    Ok,
    BadInput,    // refused before the save dialog (inputMessage gives the text)
    OutOfRange,  // a converted point lies outside longitude 65-140 or latitude 0-80 ("范围超界...")
    WriteFailed  // the file could not be written
  };

  /// IsXY / IsLB before the dialog: "" when the typed values may be written, else the message:
  /// plane input needs every first-column value above 0 ("请检查输入坐标是否正确！"); geographic input
  /// needs each typed pair, read as plain numbers, inside 65-140 and 0-80
  /// ("请检查输入坐标格式或值是否正确！").
  static QString inputMessage(InputKind kind, const PointTexts& texts);

  /// The four points as written: packed degrees to decimal degrees; plane input whose X and Y both
  /// exceed 10000 through the Gauss conversion. nullopt when a point is out of range.
  static std::optional<std::array<QPointF, 4>> convertedPoints(InputKind kind, const PointTexts& texts);

  /// The lines of the file for four converted points.
  static QStringList lines(const std::array<QPointF, 4>& points);

  /// Trans_MapgisXY / Trans_MapgisLB: converts, checks and writes the file (replacing one of that name).
  static Status write(const QString& path, InputKind kind, const PointTexts& texts);
};

}  // namespace gisexport
