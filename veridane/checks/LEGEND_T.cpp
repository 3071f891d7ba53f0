#include "veridane/checks/LEGEND_T.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QWidget* swatchRow(const QColor& colour, const QString& text, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* swatch = new QLabel(row);
  swatch->setFixedSize(36, 18);
  swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
  swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
  layout->addWidget(swatch);
  layout->addWidget(new QLabel(text, row));
  layout->addStretch();
  return row;
}

QGroupBox* frame(const QString& caption, QWidget* first, QWidget* second, QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  auto* layout = new QVBoxLayout(box);
  first->setParent(box);
  second->setParent(box);
  layout->addWidget(first);
  layout->addWidget(second);
  return box;
}

}  // namespace

LEGEND_T::LEGEND_T(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("图例"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame(QStringLiteral(" 检查状态 "),
                          swatchRow(QColor(220, 255, 220), QStringLiteral("- 已完成检查"), this),
                          swatchRow(QColor(220, 220, 255), QStringLiteral("- 未完成检查"), this), this));
  layout->addWidget(frame(QStringLiteral(" 过期状体 "), swatchRow(Qt::white, QStringLiteral("- 未过期"), this),
                          swatchRow(QColor(255, 220, 220), QStringLiteral("- 已过期"), this), this));
  auto* close = new QPushButton(QStringLiteral("退 出"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignHCenter);
  adjustSize();
  // Centred horizontally, at a third of the screen's height.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + area.height() / 3 - height() / 2);
  }
}
