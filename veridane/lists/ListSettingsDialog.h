#pragma once
// The page settings dialog "设 置" of the list viewers: Chk_TBSET for the reconciliation check list,
// Lst_TBSET (with the cut-off date, subtitle and reporting unit) for the rights lists.

#include "veridane/lists/ListSettings.h"

class QWidget;
struct CheckPara;
struct VeridaneState;

namespace lists {

/// Opens the dialog of `kind` modally on the kind's layout entry and the work context's parameter
/// set. Returns what it leaves in gDlgResult (also set in `vs`): 0 nothing changed, 1 the layout,
/// 2 the paper (and, for the rights lists, the cut-off date).
quint8 runListSettings(QWidget* parent, ListKind kind, VeridaneState& vs, CheckPara& para, ListState& lists);

}  // namespace lists
