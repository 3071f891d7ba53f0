#pragma once
// A map window over a small register: a fresh map library whose 采矿申请登记 holds three squares of
// registered rights (with their attribute rows and case rows), a planning area, a delineation, and
// a county of two polygons in 县行政区: a library file beside a database file or beside the register
// on the PostgreSQL test server, or on the office the server library of the office's database,
// register and library opened by a clerk's login. The map window is loaded through the program's own
// loader on a state of its own.

#include "support/veltrane/NewRegFixture.h"

#include "mapengine/MapTypes.h"
#include "veltrane/map/frmMap.h"
#include "veltrane/session/AppState.h"

#include <memory>

namespace ui {
class CommandRegistry;
}
namespace forms {
struct RegServices;
}  // namespace forms

/// The program state of a map window over a register and its map library, as the login leaves it:
/// the state borrows the library's handles (closing the fixture's own) and loads its map window
/// through the program's own loader. releaseMapState gives the handles back.
std::unique_ptr<session::AppState> openMapState(NewRegDatabase& data, NewRegMap& map);
void releaseMapState(std::unique_ptr<session::AppState>& state);
/// A polygon figure of a ring in a layer with an attribute row holding the key column's value.
qint64 addLayerFigure(session::AppState& state, NewRegMap& map, const QString& layer, const QString& keyColumn,
                      const QVariant& key, const mapengine::Ring& ring);

class MapWindowFixture : public RegisterMapTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A registered right: a square of size degrees at (x, y) in 采矿申请登记 with its attribute row
  /// and case row; returns its OID.
  qint64 addRight(qint32 sqxh, const QString& mine, double x, double y, double size);
  /// The case row alone (its coordinates, no figure in the map library).
  void addCase(qint32 sqxh, const QString& mine, double x, double y, double size);
  /// A square figure in a layer with an attribute row holding the key column's value.
  qint64 addFigure(const QString& layer, const QString& keyColumn, const QVariant& key, double x, double y,
                   double size);
  /// The map window opened by the case screens' map command (registered here) on a right.
  mapwindow::frmMap* openFromCaseScreen(ui::CommandRegistry& commands, forms::RegServices& services, qint32 sqxh);
  /// The map window, loaded (and shown with a fixed size) on the current case.
  mapwindow::frmMap* openWindow(const QString& table = {}, qint32 sqxh = 0);
  /// Lines of kyqwk.txt ("" when it is missing).
  QStringList hitLines() const;
  /// Clicks or drags with the left button on the map canvas between window points.
  void drag(const QPoint& from, const QPoint& to);
  QPoint windowPointOf(const mapengine::MapPoint& map) const;

  std::unique_ptr<session::AppState> state;
  ScriptedMessages& messages = scripted.messages;
  mapwindow::frmMap* window = nullptr;
  qint64 right1 = 0, right2 = 0, right3 = 0, county = 0;
};
