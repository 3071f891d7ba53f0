#pragma once
// The checks of a change application before it is saved (Check01), without the window: the former
// licence must name a registered right, the mineral box must hold a code, the dates and numbers of the
// first two pages must be well formed, the depth range in order, and the approval page's dates as on
// every case screen; Check02 before a completion; qianfa_OK before a licence number. The answer names the message, the
// tab and the box to focus; the screen shows and focuses.

#include "forms/cases/RightRewrite.h"
#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/update/ChangeTexts.h"

#include <QDateTime>

namespace forms {
class FieldTable;
}  // namespace forms

namespace registration {

namespace changechecks {

/// Check01. rightFound: the lookup of the trimmed former licence found the right.
CheckOutcome Check01(const ChangeTexts& texts, bool rightFound, const QDateTime& now = QDateTime::currentDateTime());

/// Check02: the fields a completion needs (the mineral code, holder, mine name, former licence, the
/// depths, use fee and area, and the approval page's required boxes).
CheckOutcome Check02(const ChangeTexts& texts);

/// qianfa_OK: validity period, signer and a numeric issue date before a licence number is allocated.
CheckOutcome qianfa_OK(const ChangeTexts& texts);

}  // namespace changechecks

}  // namespace registration
