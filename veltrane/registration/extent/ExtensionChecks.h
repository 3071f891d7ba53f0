#pragma once
// The checks of an extension application, without the window: before a save (Check01: the former
// licence must name a registered right, the former validity and the approval page's dates must be
// dates), before a completion (Check02: the required boxes) and before a licence number (qianfa_OK).
// The answer names the message, the tab and the box to focus; the screen shows and focuses.

#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/extent/ExtentTexts.h"

#include <QDateTime>

namespace registration {

namespace extensionchecks {

/// Check01. rightFound: the lookup of the trimmed former licence found a registered right.
CheckOutcome Check01(const ExtentTexts& texts, bool rightFound, const QDateTime& now = QDateTime::currentDateTime());

/// Check02: 采矿权人, 矿山名称, 原许可证号 and the approval page's required boxes.
CheckOutcome Check02(const ExtentTexts& texts);

/// qianfa_OK: validity period, signer and a numeric issue date before a licence number is allocated.
CheckOutcome qianfa_OK(const ExtentTexts& texts);

}  // namespace extensionchecks

}  // namespace registration
