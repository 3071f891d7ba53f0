#pragma once
// The completion of a delineation (办理完成) after the screen's grid check, Check01 and Check02, as a
// configuration of the general completion runner: the shown record stored first (the overlap check
// reads the stored area), the overlap check with its question, the clerk's confirmation, and then in
// one unit of work the record stored again as completed (1010) and its figure written into the layer
// 划定矿区范围. A failed save stops the completion; the log line is written only when all is stored.

#include "forms/cases/CompletionRunner.h"
#include "veltrane/registration/newreg/Completion.h"

#include <QString>
#include <functional>

/// Stores the shown record under serial (a new one when serial is below 1, then set); false when the
/// save failed (it has said why).
using RecordSave = std::function<bool(qint32& serial)>;

/// Completes the delineation shown. projectType is the record's CurRecType: it becomes 1010 when it
/// was below, and is put back when the completion does not commit. mineName: the 矿区名称 box.
CompletionOutcome completeDelineation(CompletionRun& run, qint16& projectType, const RecordSave& save, qint32 serial,
                                      const QString& mineName);
