#pragma once
// The save dialog of the GIS export windows: asks before replacing a file and hides the read-only
// box; the filter is given as "text|pattern" ("MAPGIS明码区文件 (*.wap)|*.wap").

#include <QString>
#include <optional>

class QWidget;

namespace gisexport {

/// The chosen full path; nothing when the dialog is cancelled.
std::optional<QString> askSavePath(QWidget* parent, const QString& filter);

}  // namespace gisexport
