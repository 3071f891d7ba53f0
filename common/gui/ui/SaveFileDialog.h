#pragma once
// The save dialog of the programs: every "save as" question goes through it, so that a name typed
// without an extension gets the extension of the chosen filter ("报表" under "*.xlsx" is written as
// "报表.xlsx"), and the overwrite question of the dialog asks about that full name.

#include <QFileDialog>
#include <QString>

namespace ui {

/// The extension of a name filter's first pattern, without the dot: "xlsx" for
/// "Microsoft Excel文件 (*.xlsx)", "mdb" for "MS Access Files(*.mdb)"; empty for a pattern without
/// one ("*", "*.*") and for a filter without patterns.
QString filterSuffix(const QString& nameFilter);

/// The path with the filter's extension added when its file name has no extension of its own (no
/// "."); otherwise, or when the filter has no extension, the path as it is.
QString withFilterSuffix(const QString& path, const QString& nameFilter);

/// Shows the save dialog (Qt's name-filter form, filters separated by ";;"); `proposed` is a folder
/// or a file name to start with. Returns the chosen path with withFilterSuffix applied, or an empty
/// text when the user cancels. `options` as QFileDialog's (DontConfirmOverwrite for a caller that
/// asks itself).
QString askSaveFileName(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                        QFileDialog::Options options = {});

}  // namespace ui
