/*
 * Draws the icons and supplies the texts and colours that stand for a record's kind and state.
 * Icon and legend both come from one lookup by kind, so they agree; the state mark is chosen
 * separately, from state and kind together.
 */
#include "veridane/history/KindIcons.h"

#include <QPainter>

namespace veridane::kindicons {

namespace {

constexpr int kSize = 48;  // pixels of a drawn icon; the drawings scale it to 360 twips

struct KindLook {
  QColor colour;
  const char* mark;
  const char* legend;
};

KindLook lookOf(int kind) {
  switch (kind) {
    case 1:
    case 6:
      return {QColor(0x2e, 0x8b, 0x57), "新", "- 新立项目"};
    case 2:
      return {QColor(0x1e, 0x6f, 0xd0), "变", "- 变更项目"};
    case 3:
      return {QColor(0xd0, 0x8a, 0x10), "延", "- 延续项目"};
    case 4:
      return {QColor(0x8a, 0x3f, 0xc0), "换", "- 换证项目"};
    case 7:
      return {QColor(0x80, 0x80, 0x80), "注", "- 注销项目"};
    default:
      // Unlisted kinds, 5 among them, get a "?" and an empty legend text.
      return {QColor(0xb0, 0xb0, 0xb0), "?", ""};
  }
}

}  // namespace

QPixmap icon(int kind) {
  const KindLook look = lookOf(kind);
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(look.colour.darker(140), 2));
  p.setBrush(look.colour);
  // The inset of 3 pixels leaves room for the 2-pixel outline, which reaches 1 pixel beyond the
  // rectangle.
  p.drawRoundedRect(QRectF(3, 3, kSize - 6, kSize - 6), 8, 8);
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(kSize / 2);
  font.setBold(true);
  p.setFont(font);
  // Without this change of pen the mark would be drawn in the outline's darker colour.
  p.setPen(Qt::white);
  p.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8(look.mark));
  return pixmap;
}

QString legendText(int kind) {
  return QString::fromUtf8(lookOf(kind).legend);
}

QPixmap tick() {
  QPixmap pixmap(10, 10);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0x80, 0, 0));
  p.setBrush(QColor(0xff, 0xff, 0xff));
  p.drawPolygon(QPolygonF({QPointF(5, 0), QPointF(10, 10), QPointF(0, 10)}));
  return pixmap;
}

// State 1 is tested first, so it wins even over kind 7; stateTip tests in the same order, which
// keeps colour and tooltip in step.
QColor stateColour(int state, int kind) {
  if (state == 1) return QColor(0x00, 0xff, 0x00);
  return kind == 7 ? QColor(0xc0, 0x00, 0x00) : QColor(0xc0, 0xff, 0xff);
}

QString stateTip(int state, int kind) {
  if (state == 1) return QStringLiteral("登记");
  return kind == 7 ? QStringLiteral("注销") : QStringLiteral("档案");
}

}  // namespace veridane::kindicons
