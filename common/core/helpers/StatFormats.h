#pragma once
// Two formats of the statistics helpers that other screens use too: decimal degrees written as
// degrees, minutes and seconds, and the test for a date of the statistics' range.

#include <QString>
#include <QStringView>

/// Format_DMS: 0.00001 is added, then whole degrees ("##0°"), whole minutes ("00′") and whole
/// seconds ("00″"), each cut, not rounded: 114.5125 gives "114°30′45″". Empty for a value that is
/// not a finite number.
QString Format_DMS(double degrees);

/// Is_Sta_Date: true when the text is a date from 1900/1/1 to 3000/1/1, both included.
bool Is_Sta_Date(QStringView text);
