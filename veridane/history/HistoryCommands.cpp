/*
 * Stores the record to trace in the shared history state, then runs the timeline window on that
 * state; the call returns once the window closes, and the request stays stored.
 */
#include "veridane/history/HistoryCommands.h"

#include "veridane/checks/CheckState.h"
#include "veridane/history/HistoryState.h"
#include "veridane/history/ZS_Main.h"

namespace veridane::history {

void openHistory(VeridaneState& state, CheckState& checks, HistoryState& history, QWidget* parent,
                 const QString& licence, const QString& serial, int kind) {
  history.gTraceLicence = licence;
  history.gTraceSerial = serial;
  history.gTraceKind = qint16(kind);
  ZS_Main window(state, history, checks.gOverlapList, parent);
  window.exec();
}

}  // namespace veridane::history
