/*
 * Builds the legend dialog of the history drawing: kind icons with their texts on one side, state
 * colours on the other, and a button below that closes it. All the work is in the constructor; the
 * widgets belong to the dialog through their Qt parents and are deleted with it.
 */
#include "veridane/history/ZS_LEGEND.h"

#include "veridane/history/KindIcons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace veridane {

ZS_LEGEND::ZS_LEGEND(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("项目追溯图例"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(this);
  // Created without a parent; addLayout below hands it to the dialog's layout.
  auto* frames = new QHBoxLayout;
  auto* icons = new QGroupBox(QStringLiteral(" 图标 "), this);
  auto* iconGrid = new QGridLayout(icons);
  // The kind digits that HistoryEntry names, so 5 and 6 are left out. The loop count must match
  // the length of this list.
  const int kinds[] = {1, 2, 3, 4, 7};
  for (int i = 0; i < 5; ++i) {
    auto* picture = new QLabel(icons);
    picture->setPixmap(kindicons::icon(kinds[i]).scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    iconGrid->addWidget(picture, i, 0);
    iconGrid->addWidget(new QLabel(kindicons::legendText(kinds[i]), icons), i, 1);
  }
  frames->addWidget(icons);
  auto* states = new QGroupBox(QStringLiteral(" 项目状态 "), this);
  auto* stateGrid = new QGridLayout(states);
  // The third and fourth swatch (变更中, 注销) are laid out but not shown.
  const struct {
    const char* colour;
    const char* text;
    bool shown;
  } swatches[] = {{"#C0FFFF", "- 失效矿权", true},
                  {"#00FF00", "- 有效矿权", true},
                  {"#FF8000", "- 变更中矿权", false},
                  {"#C00000", "- 注销矿权", false}};
  for (int i = 0; i < 4; ++i) {
    auto* swatch = new QLabel(states);
    swatch->setFixedSize(24, 13);
    swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(QString::fromLatin1(swatches[i].colour)));
    // The texts are not ASCII and need fromUtf8; for the colour codes Latin-1 is enough.
    auto* text = new QLabel(QString::fromUtf8(swatches[i].text), states);
    // The labels already have a parent here; setVisible(true) on one without would open it as a
    // window of its own. Hidden labels take up no room in the grid.
    swatch->setVisible(swatches[i].shown);
    text->setVisible(swatches[i].shown);
    stateGrid->addWidget(swatch, i, 0);
    stateGrid->addWidget(text, i, 1);
  }
  // The empty row after the swatches takes the spare height, so they stay together at the top
  // beside the taller icon list.
  stateGrid->setRowStretch(4, 1);
  frames->addWidget(states);
  layout->addLayout(frames);
  auto* quit = new QPushButton(QStringLiteral("退 出"), this);
  layout->addWidget(quit, 0, Qt::AlignRight);
  connect(quit, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace veridane
