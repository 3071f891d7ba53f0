#pragma once
// The checks of a delineation application without the window: the name test (KQMC_Exist), the check
// before saving (Check01: the name, the numbers and dates of the first two pages, the depth order and
// the approval page's dates), the check before completion (Check02: the boxes a completion needs), and
// the rules of the reservation period and the issue date while the clerk types. Each check answers with
// the message to show, the tab and the box to focus; the screen shows and focuses.

#include "common/core/db/Connection.h"
#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/prearea/PreAreaTexts.h"

#include <QString>

namespace registration {

namespace preareachecks {

/// KQMC_Exist: true when a row of 划定矿区范围 other than serial has the trimmed 矿区名称 (-1: every
/// row counts). The name is bound, so any text can be tested. The failure when that cannot be read.
db::ReadResult<bool> KQMC_Exist(db::Connection& connection, const QString& name, qint32 serial);

/// "矿区《" + name + "》在库内已存在！请修改[矿区名称]后再保存。", titled "错误提示".
ui::Message duplicateNameMessage(const QString& name);

/// Check01. nameTaken: the name test of the typed 矿区名称 found another row.
CheckOutcome Check01(const PreAreaTexts& texts, bool nameTaken);

/// Check02: the boxes a completion needs, then the acceptance and issue dates.
CheckOutcome Check02(const PreAreaTexts& texts);

/// Leaving 保留期限: "[保留期限]必须填写数字！", "[保留期限]填写错误！" (months above 11).
QList<ui::Message> validatePeriod(const QString& period);

}  // namespace preareachecks

}  // namespace registration
