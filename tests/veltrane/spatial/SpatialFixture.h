#pragma once
// A register on SQLite or the PostgreSQL test server for the spatial checks, with a map library and
// its attribute database beside it (on the server, a library in a schema of the register's
// database, as an office keeps it), and helpers that add
// case rows from an area string (its stored box computed from the string) and squares in packed
// degrees.

#include "support/veltrane/NewRegFixture.h"

#include <QString>
#include <memory>

class SpatialFixture : public RegisterMapTest {
 protected:
  void SetUp() override {
    RegisterMapTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(maps.moveToServer()) << maps.library.lastErrorMessage().toStdString();
  }
  /// A one-block square area string in packed degrees: corner (x, y) in decimal degrees, side in
  /// degrees, elevations upper and lower.
  static QString square(double x, double y, double side, const QString& upper = QStringLiteral("900"),
                        const QString& lower = QStringLiteral("100"));
  /// Joins one-block strings into one string of several blocks.
  static QString blocks(const QStringList& oneBlockStrings);
  /// A row of a case table holding the area and its box; extra columns by name.
  void addArea(const QString& table, qint32 sqxh, const QString& cood, const QVariantMap& extra = {});
};
