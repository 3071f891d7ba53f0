#pragma once
// Packed degrees DDD.MMSSss: the integer part is the degrees, the first two decimals the minutes, the
// next two the whole seconds and further decimals hundredths of a second (117.302512 is 117°30'25.12").

#include <QStringView>

/// The decimal degrees of a packed-degree text. The text is read by its leading numeric part (0 when
/// there is none) and rounded to six decimals before it is split. Values of 1000 and more are Gauss
/// plane metres and come back unchanged. 117.3 gives 117.5, 39.5400 gives 39.9.
double DmsStr_To_Degree(QStringView text);
