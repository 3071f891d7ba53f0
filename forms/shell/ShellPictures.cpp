/*
 * Loads a shell picture by prefixing its name with pictures/: a.png becomes pictures/a.png.
 */
#include "forms/shell/ShellPictures.h"

#include "common/core/runtime/ProgramFolder.h"

namespace forms {

QPixmap shellPicture(const QString& fileName) {
  return QPixmap(ProgramFolder::filePath(QStringLiteral("pictures/") + fileName));
}

}  // namespace forms
