#pragma once
// A register for the spatial checks with a map library and its attribute database beside it (a
// database file with a library file; the office on the PostgreSQL test server, register and library
// opened by a clerk's login; the tests' schema on that server with a library file), and helpers that
// add case rows from an area string (its stored box computed from the string) and squares in packed
// degrees.

#include "support/veltrane/NewRegFixture.h"

#include <QString>
#include <memory>

class SpatialFixture : public RegisterMapTest {
 protected:
  /// A one-block square area string in packed degrees: corner (x, y) in decimal degrees, side in
  /// degrees, elevations upper and lower.
  static QString square(double x, double y, double side, const QString& upper = QStringLiteral("900"),
                        const QString& lower = QStringLiteral("100"));
  /// Joins one-block strings into one string of several blocks.
  static QString blocks(const QStringList& oneBlockStrings);
  /// A row of a case table holding the area and its box; extra columns by name.
  void addArea(const QString& table, qint32 sqxh, const QString& cood, const QVariantMap& extra = {});
};
