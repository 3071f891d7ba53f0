#pragma once
// Set_Combo_Data of the tool's record editors: shows a stored value in a drop-down box whose entries
// are either plain texts or code-name entries ("code. name").

#include <QString>
#include <QStringList>

class QComboBox;

namespace veridane::checks {

/// The entry that shows the value: the first, in list order, that contains it (a plain entry, one
/// without a blank) or that contains the value followed by ". " (a code-name entry, never for the
/// value "0"); -1 for an empty value or when no entry matches. Texts compared exactly.
int comboEntryFor(const QStringList& entries, const QString& value);

/// Set_Combo_Data: selects the entry comboEntryFor gives; with none, the box has no entry selected
/// and, when the user may type into it, shows the value as its text.
void Set_Combo_Data(QComboBox* box, const QString& value);

}  // namespace veridane::checks
