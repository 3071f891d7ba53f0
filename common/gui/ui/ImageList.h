#pragma once
// The toolbar pictures of the main window's image list, shared by every window that shows a toolbar.

#include <QIcon>
#include <QString>

namespace ui {

/// The picture of a key of ImageList2 ("A1", "ZoomIn", "HELP" ...); a null icon for an unknown key.
QIcon ImageList2(const QString& key);

}  // namespace ui
