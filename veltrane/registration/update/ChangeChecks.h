#pragma once
// The checks of a change application before it is saved (Check01), without the window: the former
// licence must name a registered right, the mineral box must hold a code, the dates and numbers of the
// first two pages must be well formed, the depth range in order, and the approval page's dates as on
// every case screen. The answer names the message, the tab and the box to focus; the screen shows
// and focuses.

#include "veltrane/registration/newreg/ApplicationChecks.h"
#include "veltrane/registration/update/UpdateBoxes.h"

#include <QDateTime>

namespace changechecks {

/// The message of a former licence that is neither registered nor archived.
ui::Message rightMissingMessage();

/// Check01. rightFound: the lookup of the trimmed former licence found the right.
CheckOutcome Check01(const ChangeTexts& texts, bool rightFound, const QDateTime& now = QDateTime::currentDateTime());

}  // namespace changechecks
