#pragma once
// What the overlap checks leave for the windows and completions that read them after a run.

#include <QStringList>
#include <array>

namespace spatial {

struct OverlapState {
  /// The result lines of the last per-table check.
  QStringList gOverlapLines;
  /// Flags 1 to 6 (index 0 unused), one per compared table of a run.
  std::array<bool, 7> gOverlapHits{};
  /// True when the last run found no overlapping pair; false also when it could not run.
  bool gNoOverlap = false;
};

}  // namespace spatial
