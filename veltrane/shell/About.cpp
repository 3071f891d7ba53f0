/*
 * Builds a small fixed-size dialog entirely in its constructor: a scaled picture, a bold title,
 * the authority's name and an OK button that closes it. The name is read from the state once, so
 * an open dialog does not follow later changes to it.
 */
#include "veltrane/shell/About.h"

#include "common/gui/ui/OwnCaption.h"
#include "forms/shell/ShellPictures.h"
#include "veltrane/session/AppState.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace veltrane {

About::About(const session::AppState& state, QWidget* parent) : QDialog(parent), mLabel2(new QLabel(this)) {
  setWindowTitle(QStringLiteral("关于Quarvex"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* picture = new QLabel(this);
  picture->setPixmap(
      forms::shellPicture(QStringLiteral("splash.png")).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  auto* title = new QLabel(QStringLiteral("Quarvex-Tessary"), this);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  title->setFont(big);
  auto* subtitle = new QLabel(QStringLiteral("采矿权登记管理系统"), this);
  auto* licensed = new QLabel(QStringLiteral("本软件授权使用单位:"), this);
  // The first seven characters are cut off. A text of seven characters or fewer leaves an empty
  // name, and the label then holds only the line break.
  mLabel2->setText(state.gUnitCode.mid(7) + QStringLiteral("\r\n"));
  auto* developer = new QLabel(QStringLiteral("系统维护: 发证机关信息中心"), this);
  auto* ok = new QPushButton(QStringLiteral("确 定"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  // The picture spans rows 0 to 2, so the lines about the authority start below it at row 3.
  layout->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
  layout->addWidget(title, 0, 1);
  layout->addWidget(subtitle, 1, 1);
  layout->addWidget(licensed, 3, 1);
  layout->addWidget(mLabel2, 4, 1);
  layout->addWidget(developer, 5, 1);
  layout->addWidget(ok, 6, 1, Qt::AlignRight);
  layout->setColumnStretch(1, 1);
  layout->setHorizontalSpacing(16);
  // This must follow the last addWidget, because the size hint comes from the finished layout. A
  // hint of 300 by 200 becomes 380 by 200.
  setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

}  // namespace veltrane
