/*
 * Turns a list of frames into a dialog: a frame becomes a titled group box, a swatch becomes a
 * small coloured label with its caption, and one button at the bottom accepts the dialog. The
 * constructor that takes frames does all the building and a first placement. The one without
 * frames delegates to it with the fixed check list colours and then moves the finished dialog
 * again.
 */
#include "veridane/checks/LEGEND_T.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace veridane {

namespace {

QWidget* swatchRow(const LegendSwatch& swatch, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* box = new QLabel(row);
  box->setFixedSize(36, 18);
  box->setFrameStyle(QFrame::Box | QFrame::Plain);
  box->setStyleSheet(QStringLiteral("background-color: %1;").arg(swatch.colour.name()));
  layout->addWidget(box);
  layout->addWidget(new QLabel(swatch.text, row));
  layout->addStretch();
  return row;
}

QGroupBox* frameBox(const LegendFrame& frame, QWidget* parent) {
  auto* box = new QGroupBox(frame.caption, parent);
  auto* layout = new QGridLayout(box);
  // A perRow of 0 or less counts as 1, which keeps the division and the remainder below from
  // dividing by zero. With perRow 2, swatch 3 lands in row 1, column 1.
  const int perRow = std::max(frame.perRow, 1);
  for (int i = 0; i < frame.swatches.size(); ++i)
    layout->addWidget(swatchRow(frame.swatches.at(i), box), i / perRow, i % perRow);
  return box;
}

QList<LegendFrame> checkListFrames() {
  return {{QStringLiteral(" 检查状态 "),
           {{QColor(220, 255, 220), QStringLiteral("- 已完成检查")},
            {QColor(220, 220, 255), QStringLiteral("- 未完成检查")}}},
          {QStringLiteral(" 过期状体 "),
           {{Qt::white, QStringLiteral("- 未过期")}, {QColor(255, 220, 220), QStringLiteral("- 已过期")}}}};
}

}  // namespace

LEGEND_T::LEGEND_T(QWidget* parent) : LEGEND_T(checkListFrames(), parent) {
  // The check list's legend centres itself on the third of the screen's height.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // This replaces the position set by the delegated constructor, whose adjustSize has already
    // fixed the size. On a screen 900 high a dialog 300 high starts at 300 - 150 = 150, not at
    // (900 - 300) / 3 = 200.
    move(area.x() + (area.width() - width()) / 2, area.y() + area.height() / 3 - height() / 2);
  }
}

LEGEND_T::LEGEND_T(const QList<LegendFrame>& frames, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("图例"));
  auto* layout = new QVBoxLayout(this);
  for (const LegendFrame& frame : frames) layout->addWidget(frameBox(frame, this));
  auto* close = new QPushButton(QStringLiteral("退 出"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignHCenter);
  // The size must be settled after the last widget is added and before width() and height() are
  // read for the placement.
  adjustSize();
  // Centred horizontally, at a third of the free height.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 3);
  }
}

}  // namespace veridane
