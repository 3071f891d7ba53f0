/*
 * Builds a small fixed-size window with a picture, three texts and a dividing line, placed by hand
 * in twips turned into pixels, and centres it on the primary screen. The constructor creates the
 * child widgets once; each paint event then draws a colour gradient, over which Qt draws the
 * children. Showing and closing the window is left to the code that creates it.
 */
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

// The parent owns the label through Qt's object tree, so callers do not delete it. Point sizes may
// be fractional (15.75), hence setPointSizeF.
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

}  // namespace

namespace forms {

LOADMESS::LOADMESS(const SplashTexts& texts, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("装入..."));
  setFixedSize(ui::twipsToPixels(4725), ui::twipsToPixels(2055));

  auto* picture = new QLabel(this);
  picture->setPixmap(
      shellPicture(QStringLiteral("splash.png"))
          .scaled(ui::twipsToPixels(960), ui::twipsToPixels(960), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  picture->setGeometry(ui::twipsToPixels(120), ui::twipsToPixels(120), ui::twipsToPixels(960), ui::twipsToPixels(960));

  QLabel* welcome = label(this, texts.welcome, QStringLiteral("宋体"), 15, true, QColor(0, 0, 128));
  welcome->setGeometry(ui::twipsToPixels(1320), ui::twipsToPixels(240), ui::twipsToPixels(3200),
                       ui::twipsToPixels(480));
  QLabel* product = label(this, texts.product, QStringLiteral("黑体"), 15.75, false, QColor(0, 0, 255));
  product->setAlignment(Qt::AlignCenter);
  product->setGeometry(ui::twipsToPixels(1320), ui::twipsToPixels(780), ui::twipsToPixels(3200),
                       ui::twipsToPixels(480));

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color: #e8e8e8; background: #e8e8e8;"));
  line->setGeometry(0, ui::twipsToPixels(1440), width(), 1);

  QLabel* wait = label(this, texts.wait, QStringLiteral("宋体"), 10.5, false, Qt::black);
  wait->setGeometry(ui::twipsToPixels(1320), ui::twipsToPixels(1560), ui::twipsToPixels(3200), ui::twipsToPixels(360));

  // Needs the fixed size set above, since rect().center() is half of it; without a primary screen
  // the window is not moved.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void LOADMESS::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Paint_Gradient changes these three as it goes, so each paint starts from fresh locals; kept as
  // members, a second paint would begin near the end colour.
  float r = 250, g = 250, b = 220;
  Paint_Gradient(painter, size(), r, g, b, 100, 150, 255, false);
}

}  // namespace forms
