/*
 * Lets the clerk type four points in a dialog and hands them to ControlPointsLine, which checks
 * and writes them. The constructor lays out the boxes and picks plane input; chooseKind swaps the
 * captions when the other kind is clicked. transfer collects the texts, has them checked, asks for
 * a path and writes, in that order. The chosen kind is held just by the radio buttons.
 */
#include "veltrane/gisexport/FrmFourPntsPos.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/gisexport/ControlPointsLine.h"
#include "veltrane/gisexport/SavePathDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace gisexport {

FrmFourPntsPos::FrmFourPntsPos(AskPath askPath, QWidget* parent) : QDialog(parent), mAskPath(std::move(askPath)) {
  // An empty function falls back to the standard dialog here, so transfer can call mAskPath
  // without testing it.
  if (!mAskPath) mAskPath = askSavePath;
  ui::HelpWindow::setContext(this, kHelpContext);
  setWindowTitle(QStringLiteral("控制点转出Mapgis明码文件（*.wal）"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(ui::twipsToPixels(5000), ui::twipsToPixels(3900));
  auto* kinds = new QGroupBox(this);
  ui::placeInTwips(kinds, 120, 60, 4760, 480);
  // Both buttons have the group box as parent, which makes Qt treat them as mutually exclusive.
  Option1[0] = new QRadioButton(QStringLiteral("直角坐标"), kinds);
  ui::placeInTwips(Option1[0], 240, 150, 1600, 270);
  Option1[1] = new QRadioButton(QStringLiteral("经纬度"), kinds);
  ui::placeInTwips(Option1[1], 2400, 150, 1600, 270);
  for (int c = 0; c < 2; ++c) {
    Label2[size_t(c)] = new QLabel(this);
    ui::placeInTwips(Label2[size_t(c)], 1200 + 1800 * c, 660, 1680, 255);
  }
  const QString rows[] = {"第一点", "第二点", "第三点", "第四点"};
  for (int p = 0; p < 4; ++p) {
    ui::placeInTwips(new QLabel(rows[p], this), 240, 960 + 420 * p, 900, 255);
    for (int c = 0; c < 2; ++c) {
      // The boxes lie in pairs, first coordinate before second: the second box of the third point
      // is 2 * 2 + 1 = 5. transfer passes the texts on in this same order.
      QLineEdit*& box = TxtPoint[size_t(2 * p + c)];
      box = new QLineEdit(this);
      ui::placeInTwips(box, 1200 + 1800 * c, 920 + 420 * p, 1680, 315);
    }
  }
  Label3 = new QLabel(this);
  Label3->setStyleSheet(QStringLiteral("color: red;"));
  ui::placeInTwips(Label3, 240, 2700, 4640, 255);
  auto* write = new QPushButton(QStringLiteral("转出"), this);
  ui::placeInTwips(write, 1800, 3120, 1200, 400);
  auto* quit = new QPushButton(QStringLiteral("退出"), this);
  ui::placeInTwips(quit, 3240, 3120, 1200, 400);
  connect(Option1[0], &QRadioButton::clicked, this, [this] { chooseKind(0); });
  connect(Option1[1], &QRadioButton::clicked, this, [this] { chooseKind(1); });
  connect(write, &QPushButton::clicked, this, &FrmFourPntsPos::transfer);
  connect(quit, &QPushButton::clicked, this, &QWidget::close);
  Option1[0]->setChecked(true);
  // setChecked does not emit clicked, so the captions for the starting kind must be set by hand.
  chooseKind(0);
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

// Changes captions and hint alone; numbers already typed stay in the boxes and are read as the new
// kind.
void FrmFourPntsPos::chooseKind(int index) {
  const bool plane = index == 0;
  Label2[0]->setText(plane ? QStringLiteral("X坐标") : QStringLiteral("经度"));
  Label2[1]->setText(plane ? QStringLiteral("Y坐标") : QStringLiteral("纬度"));
  Label3->setText(plane ? QStringLiteral("          请按顺时针方向输入坐标")
                        : QStringLiteral("请按顺时针方向输入坐标,度分秒格式（dd.mmss）"));
}

void FrmFourPntsPos::transfer() {
  using Kind = ControlPointsLine::InputKind;
  const Kind kind = Option1[0]->isChecked() ? Kind::Plane : Kind::Geographic;
  ControlPointsLine::PointTexts texts;
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = TxtPoint[i]->text();
  // The input is checked before the save dialog opens, so a refused entry costs the clerk no file
  // choice and leaves the window open for correction.
  const QString refused = ControlPointsLine::inputMessage(kind, texts);
  if (!refused.isEmpty()) {
    ui::information(this, refused);
    return;
  }
  const std::optional<QString> path = mAskPath(this, QStringLiteral("MAPGIS明码区文件 (*.wal)|*.wal"));
  if (!path) return;
  switch (ControlPointsLine::write(*path, kind, texts)) {
    case ControlPointsLine::Status::Ok:
      ui::information(this, QStringLiteral("输出完毕！"));
      break;
    case ControlPointsLine::Status::OutOfRange:
      ui::notify(this, QStringLiteral("范围超界..."), ui::MsgIcon::Warning, QStringLiteral("错误"));
      break;
    case ControlPointsLine::Status::BadInput:
    case ControlPointsLine::Status::WriteFailed:
      break;  // a file that cannot be written ends the click without a message
  }
}

}  // namespace gisexport
