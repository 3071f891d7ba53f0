#pragma once
// The rules of the coordinate conversion window: its kinds, the point conversion between them, the
// conversion of a list of points (one per line) and its coordinate text files (GBK, CR LF).
//
// A line is "x,y" or "number,x,y". Geographic points are packed degrees (x longitude, y latitude);
// plane points are Gauss metres (x northing, y easting with the zone number in its leading digits).

#include "forms/coords/GaussZones.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace CoordConversion {

/// The four kinds, in list order: "经纬度坐标", "6度带坐标", "3度带坐标", "1.5度带坐标".
const QStringList& kinds();

/// The target kinds for a source kind: the other three, in list order; nullopt for a text that is
/// none of the four.
std::optional<QStringList> targetKindsFor(const QString& sourceKind);

/// One point from one kind to another (geographic values in decimal degrees); (0, 0) for a pair of
/// kinds that has no conversion (the same kind twice, an unknown text).
forms::CoordPoint Convert_Point(double x, double y, const QString& sourceKind, const QString& targetKind);

struct Outcome {
  bool ok = false;
  QStringList lines;  // the result lines (ok)
  QString message;    // the message to show (not ok)
  int badLine = 0;    // the 1-based line that does not fit (not ok)
};

/// Converts every non-blank line of the source text (lines split at LF, a CR before it dropped).
/// Every line must have the shape of the first ("x,y" or "number,x,y"), numeric x and y that fit the
/// source kind, and a point that converts; the first line that does not gives "输入数据与转换格式不符!"
/// naming that line, and no result. Geographic results are packed degrees in their plain number
/// form; plane results are written "####.00". A number prefix is copied to its result line.
/// A blank source text gives ok with no lines.
Outcome convert(const QString& sourceText, const QString& sourceKind, const QString& targetKind);

/// The first 201 lines of a coordinate file; nullopt when it cannot be read.
std::optional<QStringList> readFile(const QString& path);

/// Writes the result text (lines separated by LF) followed by a line end, in GBK with CR LF.
/// Empty on success, otherwise the message to show.
QString saveFile(const QString& path, const QString& resultText);

}  // namespace CoordConversion
