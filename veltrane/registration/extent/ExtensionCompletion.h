#pragma once
// The completion of an extension (办理完成) after the screen's Check01 and Check02: the registered
// right of the stored 原许可证号, the uniqueness of the mine name and of the new licence number, the
// clerk's confirmation, and then in one unit of work the right archived (its 矿权终止时间 the new
// validity's start), rewritten under a new 申请序号 with the extension's holder, validity and sign-off
// (its area, minerals and 项目档案号 kept), the extension marked 1030, the price rows moved to the new
// licence and the right's figure re-keyed. The log line is written only after all of it is stored.

#include "veltrane/registration/caselogic/RewriteCompletion.h"

namespace registration {

/// The columns of 采矿申请登记 that a completed extension writes, from 采矿延续登记.
const QList<forms::RewriteColumn>& extensionRewriteColumns();

/// The kind of an extension.
RewriteCaseKind extensionKind();

/// Completes the stored extension serial (texts: 矿山名称, the trimmed 原许可证号 and the new 许可证号).
forms::CompletionOutcome completeExtension(ChangeCompletionRun& run, qint32 serial, const ChangeCompletionTexts& texts);

}  // namespace registration
