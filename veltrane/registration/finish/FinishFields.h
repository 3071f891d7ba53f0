#pragma once
// The field table of the cancellation screen Finish (table 采矿注销登记): the application boxes zxDATA
// on 第一页 with the keys of the cancellation submission file, and the approval boxes SPdata (placed as
// on the new-registration screen's approval page) that hold columns of their own.

#include "forms/frame/FieldTable.h"

#include <QString>

namespace registration {

inline const QString kZxArray = QStringLiteral("zxDATA");

/// The tabs of the cancellation screen, from 1.
enum FinishTab { kFinishFirst = 1, kFinishApproval = 2 };

const forms::FieldTable& finishFields();

}  // namespace registration
