/*
 * Shows the save dialog with only the part of the filter before "|" and reports an empty path as
 * no choice.
 */
#include "veltrane/gisexport/SavePathDialog.h"

#include "common/gui/ui/SaveFileDialog.h"

namespace gisexport {

std::optional<QString> askSavePath(QWidget* parent, const QString& filter) {
  const QString path = ui::askSaveFileName(parent, QString(), QString(), filter.section(u'|', 0, 0));
  if (path.isEmpty()) return std::nullopt;
  return path;
}

}  // namespace gisexport
