#pragma once
// Packed degrees DDD.MMSSss, the notation of geographic coordinates in area coordinate strings: the
// integer part is the degrees, the first two decimals the minutes, the next two the whole seconds and
// two further decimals hundredths of a second (117.302512 is 117°30'25.12"). The program writes them
// with at least three integer digits and four decimals ("117.3025", "039.5400").

#include <QString>
#include <QStringView>

namespace coords {

/// The decimal degrees of a packed-degree text. The text is read by its leading numeric part (0 when
/// there is none) and rounded to six decimals before it is split. Values of 1000 and more are Gauss
/// plane metres and come back unchanged. 117.3 gives 117.5, 39.5400 gives 39.9.
double DmsStr_To_Degree(QStringView text);

/// The packed-degree text ("###000.0000") of decimal degrees. 0.036 seconds are added first so that
/// an exact minute is not written as 59.99 seconds; the seconds are then truncated, not rounded
/// (117.506977778 gives "117.3025"). An empty text for a value that is not a finite number.
QString Degree_To_DmsStr(double degrees);

}  // namespace coords
