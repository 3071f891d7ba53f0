#pragma once
// The checks of a cancellation, without the window: Check01 before it is saved or completed (the
// licence must be registered, the validity dates of 第一页 and the approval page's dates well formed,
// the issue date not before the acceptance date), Check02 before a completion (the required boxes).
// The answer names the message, the tab and the box to focus; the screen shows and focuses.

#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/finish/FinishTexts.h"

#include <QDateTime>

namespace registration {

namespace finishchecks {

/// Check01. licenceFound: the lookup of the trimmed 原许可证号 found a registered right.
CheckOutcome Check01(const FinishTexts& texts, bool licenceFound, const QDateTime& now = QDateTime::currentDateTime());

/// Check02: 采矿权人, 矿区名称, 原许可证号, then 签发, 受理日期, 许可证号 and both validity boxes, with the
/// issue date reported when all three of its boxes are empty.
CheckOutcome Check02(const FinishTexts& texts);

}  // namespace finishchecks

}  // namespace registration
