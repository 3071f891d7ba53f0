/*
 * Turns a check's outcome into what the clerk sees. A failure takes precedence: its message is
 * shown, the screen is moved to the place concerned, and any warnings in the same outcome are not
 * shown.
 */
#include "veltrane/registration/casescreen/CheckPresenter.h"

#include "common/core/ui/MessageService.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/PageHost.h"
#include "forms/frame/RegScreen.h"

#include <QWidget>

namespace registration {

namespace {

// An index outside the span gives nullptr, so a screen may supply fewer boxes than a check can
// name.
QWidget* at(std::span<QWidget* const> boxes, int index) {
  return index >= 0 && size_t(index) < boxes.size() ? boxes[size_t(index)] : nullptr;
}

void showFailure(forms::RegScreen& screen, const CheckFailure& failure, const CheckTargets& targets) {
  ui::show(&screen, failure.message);
  // Tab 0 or a tab without a key leaves the current tab selected.
  if (failure.tab > 0 && size_t(failure.tab) < targets.tabKeys.size())
    screen.selectTab(targets.tabKeys[size_t(failure.tab)]);
  if (failure.coorcom && targets.grid) targets.grid->COORCOM();
  if (failure.focus) {
    // The focus comes after the tab change and COORCOM, so that neither takes it away again.
    if (QWidget* box = targets.boxOf(*failure.focus)) {
      box->setFocus();
      screen.pages()->reveal(box);
    }
  }
}

}  // namespace

QWidget* CheckTargets::boxOf(const BoxRef& box) const {
  switch (box.kind) {
    case BoxRef::P1:
      return at(p1, box.index);
    case BoxRef::SP:
      return at(sp, box.index);
    case BoxRef::Mineral:
      return mineral;
  }
  return nullptr;
}

bool presentOutcome(forms::RegScreen& screen, const CheckOutcome& outcome, const CheckTargets& targets) {
  if (outcome.failure) {
    showFailure(screen, *outcome.failure, targets);
    return false;
  }
  for (const ui::Message& warning : outcome.warnings) ui::show(&screen, warning);
  return true;
}

}  // namespace registration
