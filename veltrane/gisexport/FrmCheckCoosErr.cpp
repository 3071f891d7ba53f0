/*
 * Shows the faulty records in a scrolling text box of a fixed-size dialog, filled once by the
 * constructor.
 */
#include "veltrane/gisexport/FrmCheckCoosErr.h"

#include "common/gui/ui/Twips.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace gisexport {

FrmCheckCoosErr::FrmCheckCoosErr(const QString& errorList, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("坐标错误记录"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(ui::twipsToPixels(6600), ui::twipsToPixels(4200));
  Txt_ErrRcds = new QPlainTextEdit(this);
  // Without wrapping each record stays on one row; long rows are reached with the horizontal bar.
  Txt_ErrRcds->setLineWrapMode(QPlainTextEdit::NoWrap);
  Txt_ErrRcds->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Txt_ErrRcds->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Txt_ErrRcds->setPlainText(errorList);
  ui::placeInTwips(Txt_ErrRcds, 120, 120, 6360, 3300);
  auto* hint = new QLabel(QStringLiteral("提示：请修改数据后再进行数据数据转换"), this);
  ui::placeInTwips(hint, 120, 3600, 4600, 300);
  auto* back = new QPushButton(QStringLiteral("返回"), this);
  ui::placeInTwips(back, 5400, 3540, 1080, 375);
  // FrmTransToGis::run ignores the result of exec(), so this button and the title bar's close box
  // have the same effect there.
  connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace gisexport
