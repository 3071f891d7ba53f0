/*
 * Brings a typed file path into the form the connection settings keep; the file itself may be
 * missing, as the disk is asked only about the folder.
 */
#include "forms/shell/ConnectionPaths.h"

#include "common/core/helpers/FileHelpers.h"

#include <QDir>

namespace forms {

std::optional<QString> normaliseSettingsPath(const QString& text, const QString& extension) {
  const qsizetype separator = qMax(text.lastIndexOf(u'\\'), text.lastIndexOf(u'/'));
  if (separator < 0) return std::nullopt;
  const QString folder = text.left(separator);
  QString name = text.mid(separator + 1);
  if (name.isEmpty()) return std::nullopt;
  name = files::ChangeFileExt(name, extension);
  // Only the existence test uses checked: "C:" is tested as "C:\", because a bare drive means its
  // current directory, while the result is built from the unchanged folder.
  QString checked = folder;
  if (checked.isEmpty()) checked = text.at(separator);                              // the root folder
  if (checked.size() == 2 && checked.at(1) == u':') checked += text.at(separator);  // a bare drive
  if (!QDir(checked).exists()) return std::nullopt;
  return folder + text.at(separator) + name;
}

}  // namespace forms
