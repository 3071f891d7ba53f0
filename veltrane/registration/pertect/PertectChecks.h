#pragma once
// The check of the planning-area screen's boxes before a save, on their texts taken at one moment.

#include "veltrane/registration/caselogic/ApplicationChecks.h"

#include <QString>
#include <array>

namespace registration {

/// The texts of the boxes (p1DATA) that the check reads; a missing box reads "".
struct PertectTexts {
  std::array<QString, 5> p1;
};

namespace pertectchecks {

/// Check01 of the boxes: 区域面积 and 所在行政区 empty or numeric. The grid's own check follows on the
/// screen.
CheckOutcome Check01(const PertectTexts& texts);

}  // namespace pertectchecks

}  // namespace registration
