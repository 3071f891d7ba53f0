#include "veridane/history/HistoryCommands.h"

#include "veridane/checks/CheckState.h"
#include "veridane/history/HistoryState.h"
#include "veridane/history/ZS_Main.h"

namespace veridane::history {

void openHistory(VeridaneState& state, CheckState& checks, QWidget* parent, const QString& licence,
                 const QString& serial, int kind) {
  HistoryState& traced = historyState();
  traced.gTraceLicence = licence;
  traced.gTraceSerial = serial;
  traced.gTraceKind = qint16(kind);
  ZS_Main window(state, traced, checks.gOverlapList, parent);
  window.exec();
}

}  // namespace veridane::history
