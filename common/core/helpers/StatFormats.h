#pragma once
// Small formats of the statistics helpers that other screens use too: decimal degrees written as
// degrees, minutes and seconds, the test for a date of the statistics' range, the removal of a
// trailing decimal point and the address of a worksheet range.

#include <QString>
#include <QStringView>

namespace strings {

/// Format_DMS: whole degrees taken downwards ("##0°"), the rest rounded to the nearest whole second
/// and written as minutes ("00′") and seconds ("00″"): 114.5125 gives "114°30′45″", 114.0833 gives
/// "114°05′00″", -0.5 gives "-1°30′00″". Empty for a value that is not a finite number.
QString Format_DMS(double degrees);

/// Is_Sta_Date: true when the text is a date from 1900/1/1 to 3000/1/1, both included.
bool Is_Sta_Date(QStringView text);

/// Trim_Dot: the text without its last character when that is ".", else unchanged ("3." gives "3",
/// "3.." gives "3.").
QString Trim_Dot(const QString& text);

/// Excel_Range: the worksheet address of a cell or block in lower-case A1 form: "c5" alone when
/// column2 is 0, else "a1:c5". Columns 1 to 26 are "a" to "z", then "aa" to "zz" (702); a column
/// outside 1 to 702 gives an empty address.
QString Excel_Range(qint16 row1, qint16 column1, qint16 row2, qint16 column2);

}  // namespace strings
