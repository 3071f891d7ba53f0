#pragma once
// Opens the history timeline of a record: the record editor's 项目追溯 hands over the licence, the
// application serial and the kind of the record it shows.

class QWidget;
class QString;
namespace veridane {
struct VeridaneState;
struct CheckState;
struct HistoryState;
}  // namespace veridane

namespace veridane::history {

/// Sets the record to trace in history (kind 1 a registered right, 2 an archived one) and shows the
/// timeline modally over parent.
void openHistory(VeridaneState& state, CheckState& checks, HistoryState& history, QWidget* parent,
                 const QString& licence, const QString& serial, int kind);

}  // namespace veridane::history
