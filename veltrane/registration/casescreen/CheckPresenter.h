#pragma once
// Shows the outcome of a case check on a case screen: a failure's message, its tab, the coordinate grid
// brought back into view and the focus in the failed box; or the warnings of a check that passed. Each
// case screen names its own tabs and boxes in CheckTargets; the presentation is the same on all.

#include "veltrane/registration/caselogic/ApplicationChecks.h"

#include <QString>
#include <span>

namespace forms {
class CoordGrid;
class RegScreen;
}  // namespace forms
class QWidget;

namespace registration {

/// Where a screen shows a failed check.
struct CheckTargets {
  std::span<const QString> tabKeys;  // the tab key of CheckFailure::tab (index 0 unused)
  std::span<QWidget* const> p1;      // the boxes of BoxRef::P1 (p1DATA, bgDATA, ...)
  std::span<QWidget* const> sp;      // the approval page's SPdata
  QWidget* mineral = nullptr;        // the mineral box
  forms::CoordGrid* grid = nullptr;  // Grid_Graph1

  QWidget* boxOf(const BoxRef& box) const;
};

/// Shows a failure (message, tab, grid, focus) and answers false; or shows the warnings and answers true.
bool presentOutcome(forms::RegScreen& screen, const CheckOutcome& outcome, const CheckTargets& targets);

}  // namespace registration
