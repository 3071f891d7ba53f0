#pragma once
// Enter and the Down arrow key move the focus on to the next control in tab order, as the Tab key
// would, in the single-line boxes and the combo boxes of the registration pages (multi-line boxes
// keep both keys). The combo boxes therefore never step through their entries with Down.

class QWidget;

namespace forms {

/// Makes Enter and Down act as Tab in the widget (and in the line edit of an editable combo).
void installEnterAsTab(QWidget* widget);

}  // namespace forms
