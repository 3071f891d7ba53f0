#pragma once
// The pictures of the shell's windows, kept in the program folder's pictures/ folder. A missing
// picture gives a null pixmap and the window shows nothing in its place.

#include <QPixmap>
#include <QString>

namespace forms {

/// The picture of that file name in the program folder's pictures/ folder.
QPixmap shellPicture(const QString& fileName);

}  // namespace forms
