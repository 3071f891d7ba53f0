/*
 * Runs the modal save dialog and completes the chosen name from the selected filter. The same
 * suffix rule is used twice: as the dialog's default suffix, renewed when the filter changes, and
 * once more on the path it returns.
 */
#include "common/gui/ui/SaveFileDialog.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace ui {

QString filterSuffix(const QString& nameFilter) {
  // The pattern is anchored to the end, so "Data (old) (*.mdb)" yields "*.mdb"; a filter without
  // parentheses is read whole as a pattern list.
  static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  const QRegularExpressionMatch match = patterns.match(nameFilter);
  const QString list = match.hasMatch() ? match.captured(1) : nameFilter;
  const QString first = list.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts).value(0);
  if (!first.startsWith(QStringLiteral("*."))) return {};
  const QString suffix = first.mid(2);
  return suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')) ? QString() : suffix;
}

QString withFilterSuffix(const QString& path, const QString& nameFilter) {
  const QString suffix = filterSuffix(nameFilter);
  // Only the file name is searched, so a dot in a folder name does not count; "a.b" under "*.xlsx"
  // stays "a.b".
  if (path.isEmpty() || suffix.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.'))) return path;
  return path + QLatin1Char('.') + suffix;
}

QString askSaveFileName(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                        QFileDialog::Options options) {
  QFileDialog dialog(parent, title, proposed, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOptions(options);
  // The dialog adds the default suffix before it checks for an existing file, so its overwrite
  // question is about the file that will be written.
  dialog.setDefaultSuffix(filterSuffix(dialog.selectedNameFilter()));
  // Choosing "*.*" sets an empty suffix, which keeps the previous filter's extension from being
  // added.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& chosen) { dialog.setDefaultSuffix(filterSuffix(chosen)); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return withFilterSuffix(dialog.selectedFiles().constFirst(), dialog.selectedNameFilter());
}

}  // namespace ui
