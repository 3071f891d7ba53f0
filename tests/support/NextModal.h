#pragma once
// Acting on a modal dialog that a call is about to open: queued before the call, the action runs
// once the dialog of that type is the active modal widget (its exec has started).

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

/// Runs act on the next modal dialog of type Dialog; gives up after tries event-loop turns.
template <class Dialog>
void onNextModal(std::function<void(Dialog*)> act, int tries = 1000) {
  QTimer::singleShot(0, [act = std::move(act), tries] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      act(dialog);
    } else if (tries > 0) {
      onNextModal<Dialog>(act, tries - 1);
    }
  });
}
