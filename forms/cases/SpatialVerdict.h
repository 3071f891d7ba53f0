#pragma once
// What a spatial check of a stored case (the district, the overlap) found, with what the clerk is told
// of it. The check shows nothing itself: its caller puts the messages to its Ask, in their order.

#include "common/core/ui/Message.h"

#include <QList>

namespace forms {

struct SpatialVerdict {
  enum class Outcome {
    Passed,   // the check ran and the case passed (also where it does not apply)
    Refused,  // the check ran and the case failed it
    NotRun    // the check could not run (a read failed, the district has no figure): not passed
  };
  Outcome outcome = Outcome::Passed;
  QList<ui::Message> messages;  // refused: why; not run: the reason; passed: a note, where there is one

  bool passed() const { return outcome == Outcome::Passed; }
};

/// Puts every message of the verdict to ask, in order.
inline void tellVerdict(const ui::Ask& ask, const SpatialVerdict& verdict) {
  for (const ui::Message& message : verdict.messages) ui::answerOf(ask, message);
}

}  // namespace forms
