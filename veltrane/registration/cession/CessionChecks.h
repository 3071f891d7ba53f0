#pragma once
// The checks of a transfer application, without its window: the acceptance and signing dates before a
// save (Check01), the fee boxes (Check02), the transferee before a completion (Check03) and the
// sign-off before a completion (Check04). Each answers with the message, the tab and the box to focus.

#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/cession/CessionTexts.h"

#include <QDateTime>

namespace registration {

namespace cessionchecks {

/// Check01: 受理时间 empty or a date from 1900 on; a signing date given must be one too (it is blamed
/// first); the signing date not before the acceptance date; a warning beyond 180 days from now.
CheckOutcome Check01(const CessionTexts& texts, const QDateTime& now = QDateTime::currentDateTime());
/// Check02: the first fee box that is neither blank nor a number.
CheckOutcome Check02(const CessionTexts& texts);
/// Check03: 受让人 and 受让人经济类型 (its text given as combo) must be filled; the list is the box the
/// screen names as its single extra box (BoxRef::Mineral).
CheckOutcome Check03(const CessionTexts& texts, const QString& combo);
/// Check04: 签发 and the signing date must be given, then the date rules of Check01.
CheckOutcome Check04(const CessionTexts& texts, const QDateTime& now = QDateTime::currentDateTime());

}  // namespace cessionchecks

}  // namespace registration
