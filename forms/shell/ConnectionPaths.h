#pragma once
// The file paths of the connection settings as 确定 takes them: the database file (extension mdb)
// and the map library (extension gpkg).

#include <QString>
#include <optional>

namespace forms {

/// The normalised path: the folder (text before the last "\" or "/"), that separator, and the file
/// name with its extension replaced by `extension` (appended when the name has no "."). nullopt
/// when the text has no separator, the folder does not exist or the file name is empty.
std::optional<QString> normaliseSettingsPath(const QString& text, const QString& extension);

}  // namespace forms
