#pragma once
// The completion of a delineation (办理完成) after the screen's grid check, Check01 and Check02, as a
// configuration of the general completion runner: the case's draft stored first (the overlap check
// reads the stored area; a new delineation is accepted on that day), the overlap check with its
// question, the clerk's confirmation, and then in one unit of work the draft stored again as
// completed (1010) and its figure written into the layer 划定矿区范围. A failed save stops the
// completion and says why; the log line is written only when all is stored.

#include "common/core/cases/CaseDraft.h"
#include "forms/cases/CompletionRunner.h"
#include "veltrane/registration/caselogic/Completion.h"

#include <QString>
#include <functional>

namespace registration {

/// Completes the delineation of the draft. The draft's 项目类型 (CurRecType) becomes 1010 when it was
/// below, and is put back when the completion does not commit. mineName: the 矿区名称 box. The
/// outcome's serial is the case's 申请序号 once stored (the new one of a case never saved).
forms::CompletionOutcome completeDelineation(CompletionRun& run, casestore::CaseDraft& draft, qint32 serial,
                                             const QString& mineName);

}  // namespace registration
