#pragma once
// The completion of a change (办理完成): the rewrite of the kit (caselogic/RewriteCompletion) with the
// change's kind: the register's columns written from 采矿变更登记, the change marked 1020.

#include "forms/cases/RightRewrite.h"
#include "veltrane/registration/caselogic/RewriteCompletion.h"

#include <QString>
#include <functional>

namespace registration {

/// The columns of 采矿申请登记 that a completed change writes, from 采矿变更登记.
const QList<forms::RewriteColumn>& changeRewriteColumns();

/// The kind of a change.
RewriteCaseKind changeKind();

/// Completes the stored change serial. On Completed, outcome.serial is the change's 申请序号 and the
/// register holds the rewritten right; otherwise nothing changed.
forms::CompletionOutcome completeChange(ChangeCompletionRun& run, qint32 serial, const ChangeCompletionTexts& texts);

}  // namespace registration
