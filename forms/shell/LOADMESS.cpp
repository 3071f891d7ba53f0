#include "forms/shell/LOADMESS.h"

#include "common/gui/ui/Twips.h"
#include "forms/shell/PaintGradient.h"
#include "forms/shell/ShellPictures.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {

QLabel* label(QWidget* parent, const QString& text, const QString& family, double points, bool bold,
              const QColor& colour) {
  auto* l = new QLabel(text, parent);
  QFont font(family);
  font.setPointSizeF(points);
  font.setBold(bold);
  l->setFont(font);
  QPalette palette = l->palette();
  palette.setColor(QPalette::WindowText, colour);
  l->setPalette(palette);
  l->setAttribute(Qt::WA_TranslucentBackground);
  return l;
}

int px(double twips) {
  return ui::twipsToPixels(twips);
}

}  // namespace

LOADMESS::LOADMESS(const SplashTexts& texts, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("装入..."));
  setFixedSize(px(4725), px(2055));

  auto* picture = new QLabel(this);
  picture->setPixmap(shellPicture(QStringLiteral("splash.png"))
                         .scaled(px(960), px(960), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  picture->setGeometry(px(120), px(120), px(960), px(960));

  QLabel* welcome = label(this, texts.welcome, QStringLiteral("宋体"), 15, true, QColor(0, 0, 128));
  welcome->setGeometry(px(1320), px(240), px(3200), px(480));
  QLabel* product = label(this, texts.product, QStringLiteral("黑体"), 15.75, false, QColor(0, 0, 255));
  product->setAlignment(Qt::AlignCenter);
  product->setGeometry(px(1320), px(780), px(3200), px(480));

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color: #e8e8e8; background: #e8e8e8;"));
  line->setGeometry(0, px(1440), width(), 1);

  QLabel* wait = label(this, texts.wait, QStringLiteral("宋体"), 10.5, false, Qt::black);
  wait->setGeometry(px(1320), px(1560), px(3200), px(360));

  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void LOADMESS::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  float r = 250, g = 250, b = 220;
  Paint_Gradient(painter, size(), r, g, b, 100, 150, 255, false);
}
