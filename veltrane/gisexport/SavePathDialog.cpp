#include "veltrane/gisexport/SavePathDialog.h"

#include <QFileDialog>

namespace gisexport {

std::optional<QString> askSavePath(QWidget* parent, const QString& filter) {
  const QString path = QFileDialog::getSaveFileName(parent, QString(), QString(), filter.section(u'|', 0, 0));
  if (path.isEmpty()) return std::nullopt;
  return path;
}

}  // namespace gisexport
