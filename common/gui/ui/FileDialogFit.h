#pragma once
// Qt's own file dialog as the programs open it (QFileDialog::getOpenFileName and friends, or a
// QFileDialog of their own): a size that shows its file list and every column whole (name, size,
// type and date), centred over the window it belongs to. Installed once for the application.

class QApplication;
class QFileDialog;

namespace ui {

/// Fits every Qt file dialog of the application as it is first shown.
void installFileDialogFit(QApplication& app);

/// Fits one file dialog now (what the installed fit does on its first showing).
void fitFileDialog(QFileDialog* dialog);

}  // namespace ui
