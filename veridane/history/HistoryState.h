#pragma once
// The state of the history tracing: the record to trace (set by the record editor, changed by the
// timeline's record list), the collected history, and the licence the detail window shows. The
// program's session owns it; tests make their own.

#include "veridane/history/ProjectHistory.h"

namespace veridane {

struct HistoryState {
  QString gTraceLicence;  // 许可证号 of the record to trace
  QString gTraceSerial;   // its 申请序号
  qint16 gTraceKind = 0;  // 1 a registered right, 2 an archived one, 0 after a re-trace from the list
  ProjectHistory gProjectHistory;
  QString gDetailLicence;  // the licence the detail window picks when it opens

  /// True when a project is traced (either text given); false: the built-in example.
  bool traced() const { return !gTraceLicence.isEmpty() || !gTraceSerial.isEmpty(); }
};

}  // namespace veridane
