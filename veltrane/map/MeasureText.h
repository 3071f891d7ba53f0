#pragma once
// The texts of the measuring tools: kilometres and square kilometres with three decimals.

#include <QString>

namespace MeasureText {

/// A length in metres as "####0.000公里" (1234.5678 m: "1.235公里").
QString kilometres(double metres);
/// An area in m² as "####0.000平方公里".
QString squareKilometres(double squareMetres);
/// The length of a selected figure as "###.000" and "公里": no digit before the point below 1 km
/// (500 m: ".500公里").
QString selectedLength(double metres);
/// A typed number (the buffer width) as a Double; 0 when the text is no number.
double number(const QString& text);

}  // namespace MeasureText
