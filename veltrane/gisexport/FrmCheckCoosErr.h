#pragma once
// 坐标错误记录: the records whose area coordinates leave the export range, listed for the clerk, who
// must correct them before exporting again.

#include <QDialog>

class QPlainTextEdit;

namespace gisexport {

class FrmCheckCoosErr : public QDialog {
  Q_OBJECT
 public:
  explicit FrmCheckCoosErr(const QString& errorList, QWidget* parent = nullptr);
  QPlainTextEdit* Txt_ErrRcds = nullptr;
};

}  // namespace gisexport
