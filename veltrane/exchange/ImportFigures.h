#pragma once
// The figures of the map library that follow the numbers an import gives. The figure of a registered
// right or a delineation is linked to its case by the case's 申请序号 (the attribute row of its
// layer), so when the import overwrites a case under the next number, its figure is drawn again under
// that number and the old one goes; and the numbers the import is about to give carry no figure left
// by a case that is no longer in the register, which would otherwise pass to the imported case. All of
// it is written inside the import's unit of work.

#include "veltrane/exchange/ImportMerge.h"

#include <QList>

namespace forms {
struct MapContext;
}  // namespace forms
namespace mapengine {
struct CaseRef;
class UnitOfWork;
}  // namespace mapengine

namespace exchange {

class ImportFigures {
 public:
  ImportFigures(forms::MapContext& map, mapengine::UnitOfWork& unit) : mMap(map), mUnit(unit) {}

  /// The merge's numbering steps over this unit (tables without a layer of figures pass).
  ImportMerge::Numbering numbering();
  /// True once a figure was drawn or removed: the map must be redrawn after the commit.
  bool changed() const { return mChanged; }

 private:
  /// Removes the figures of the table's layer whose numbers are first or above.
  QString clearFrom(const QString& table, qint32 first);
  /// The figure of the case numbered from goes to the case numbered to (drawn from the register).
  QString move(const QString& table, qint32 from, qint32 to);
  void note(const QList<mapengine::CaseRef>& cases);

  forms::MapContext& mMap;
  mapengine::UnitOfWork& mUnit;
  bool mChanged = false;
};

}  // namespace exchange
