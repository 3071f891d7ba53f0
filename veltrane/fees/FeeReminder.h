#pragma once
// The reminder notices of the two fee checks: the use-fee reminder (采矿权使用费催缴通知) for a right
// listed as unpaid, and the price payment notice (采矿权价款缴费通知) for a listed instalment. An
// earlier notice of the kind is taken back from 发文记录, else a new one is composed; the editor
// opens on it, and the notice prints in the preview when the editor closes.

#include "veltrane/documents/NoticeComposer.h"
#include "veltrane/fees/ArrearsScan.h"
#include "veltrane/fees/FeeContext.h"
#include "veltrane/fees/JK_check.h"

namespace fees {

/// A new use-fee reminder: the arrears of one year in whole yuan (the list's thousand yuan × 1000),
/// due by 30 June of today's year, naming the licence, the validity start and the issuing authority
/// (unitCode from its seventh character on, trimmed); numbered "编号：0001", dated today.
documents::DocumentTexts useFeeReminderTexts(const ArrearsRow& row, const QString& unitCode,
                                             const documents::FeeAccount& account, const QDate& today);

/// A new price payment notice: the instalment's amount (万元, "0.000") due by its planned date.
documents::DocumentTexts priceReminderTexts(const InstalmentNotice& notice, const documents::FeeAccount& account,
                                            const QDate& today);

/// Issues the use-fee reminder of a listed row, filed under the row's case serial in 采矿申请登记.
void issueUseFeeReminder(const FeeContext& context, const ArrearsRow& row, QWidget* parent);

/// Issues the price payment notice of a listed instalment, filed under the registered row of the licence.
void issuePriceReminder(const FeeContext& context, const InstalmentNotice& notice, QWidget* parent);

}  // namespace fees
