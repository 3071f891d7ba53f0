/*
 * Finds texts on a drawn sheet page that cross a border, are cut by the clip or break inside a
 * number. Each check renders the page into its own RecordingDevice, whose engine paints nothing
 * and keeps texts and straight lines in device pixels. The engine's run number, raised with the
 * lines, ties texts to cells: textBlocks joins neighbours of one run for the crossing and cutting
 * checks, while numberBrokenInItsCell reads the texts unjoined. The checks return the first hit,
 * in the order the texts were drawn.
 */
#include "SheetCells.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace screencheck {

namespace {

struct DrawnText {
  QString text;
  QRectF shown;  // device pixels: where its glyphs fall, within the clip
  int run = 0;   // texts drawn with no line between them share a run
  QRectF whole;  // device pixels: where its glyphs fall, clip or none
};

// Notes the texts and the straight lines drawn through it, in device pixels.
class RecordingEngine : public QPaintEngine {
 public:
  // With all features claimed QPainter does not emulate transforms, so positions arrive in logical
  // coordinates and are mapped here by deviceTransform.
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  Type type() const override { return QPaintEngine::User; }

  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    const QString text = item.text();
    if (text.trimmed().isEmpty()) return;
    // The metrics use this device's resolution so that they match the size drawn. Their tight
    // rectangle is relative to the start of the baseline, which is the point in at.
    const QFontMetricsF metrics(item.font(), paintDevice());
    QRectF glyphs = metrics.tightBoundingRect(text).translated(at);
    const QTransform toDevice = painter()->deviceTransform();
    glyphs = toDevice.mapRect(glyphs);
    const QRectF whole = glyphs;
    // The clip region is logical too, so it goes through the same transform. A text left with
    // nothing inside the clip is not noted at all.
    if (painter()->hasClipping()) glyphs &= toDevice.map(painter()->clipRegion()).boundingRect();
    if (!glyphs.isEmpty()) texts.push_back({text, glyphs, mRun, whole});
  }
  void drawLines(const QLineF* lines, int count) override {
    // Only whether two runs are equal counts: a box drawn as four integer lines raises the number
    // by four, through the overload below.
    ++mRun;
    const QTransform toDevice = painter()->deviceTransform();
    for (int i = 0; i < count; ++i) {
      const QLineF line = toDevice.map(lines[i]);
      if (std::abs(line.dy()) < 0.5) horizontal.push_back(line);
      if (std::abs(line.dx()) < 0.5) vertical.push_back(line);
    }
  }
  void drawLines(const QLine* lines, int count) override {
    for (int i = 0; i < count; ++i) {
      const QLineF line(lines[i]);
      drawLines(&line, 1);
    }
  }
  // Shapes and rectangles are passed over: they neither give a border nor start a new run.
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawRects(const QRectF*, int) override {}
  void drawRects(const QRect*, int) override {}

  std::vector<DrawnText> texts;
  std::vector<QLineF> horizontal, vertical;

 private:
  int mRun = 0;
};

class RecordingDevice : public QPaintDevice {
 public:
  explicit RecordingDevice(const QWidget* page) : mPage(page) {}
  QPaintEngine* paintEngine() const override { return &mEngine; }
  RecordingEngine& engine() const { return mEngine; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return mPage->width();
      case PdmHeight:
        return mPage->height();
      case PdmWidthMM:
        // Pixels to millimetres: 300 wide at 96 dpi is 79.375, cut to 79.
        return int(mPage->width() * 25.4 / mPage->logicalDpiX());
      case PdmHeightMM:
        return int(mPage->height() * 25.4 / mPage->logicalDpiY());
      case PdmDpiX:
      case PdmPhysicalDpiX:
        return mPage->logicalDpiX();
      case PdmDpiY:
      case PdmPhysicalDpiY:
        return mPage->logicalDpiY();
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
      default:
        return QPaintDevice::metric(metric);
    }
  }

 private:
  const QWidget* mPage;
  // Mutable because paintEngine is const while painting fills the engine.
  mutable RecordingEngine mEngine;
};

// The first cell border that runs through the text's glyphs (beyond their antialiased edge).
std::optional<QLineF> borderThrough(const QRectF& glyphs, const RecordingEngine& drawn) {
  constexpr double kSlack = 1.5;
  // Glyphs from 20 to 40 leave 21.5 to 38.5, so a border at 39 passes and one at 30 is a hit; a
  // text 3 pixels high or less leaves nothing to cross.
  const QRectF inner = glyphs.adjusted(kSlack, kSlack, -kSlack, -kSlack);
  if (inner.isEmpty()) return std::nullopt;
  for (const QLineF& l : drawn.horizontal)
    if (l.y1() > inner.top() && l.y1() < inner.bottom() && std::min(l.x1(), l.x2()) < inner.right() &&
        std::max(l.x1(), l.x2()) > inner.left())
      return l;
  for (const QLineF& l : drawn.vertical)
    if (l.x1() > inner.left() && l.x1() < inner.right() && std::min(l.y1(), l.y2()) < inner.bottom() &&
        std::max(l.y1(), l.y2()) > inner.top())
      return l;
  return std::nullopt;
}

QString rect(const QRectF& r) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(r.x(), 0, 'f', 0)
      .arg(r.y(), 0, 'f', 0)
      .arg(r.width(), 0, 'f', 0)
      .arg(r.height(), 0, 'f', 0);
}

// The texts as the cells hold them: the sheet draws a cell's box and then its text, line by line,
// so the lines drawn one after the other with no border between them are one cell's text.
std::vector<DrawnText> textBlocks(const std::vector<DrawnText>& lines) {
  std::vector<DrawnText> blocks;
  for (const DrawnText& line : lines) {
    // Run numbers only rise, so texts of one run are neighbours and the last block is the only one
    // to compare.
    if (!blocks.empty() && blocks.back().run == line.run) {
      blocks.back().text += line.text;
      blocks.back().shown |= line.shown;
      blocks.back().whole |= line.whole;
      continue;
    }
    blocks.push_back(line);
  }
  return blocks;
}

std::vector<DrawnText> recordedTexts(QWidget* page, RecordingEngine*& engine, RecordingDevice& device) {
  // DrawChildren alone leaves out the window background. engine will point into device, so the
  // caller keeps device alive while it reads.
  page->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  engine = &device.engine();
  return textBlocks(engine->texts);
}

// isLetterOrNumber is true of Chinese characters too; the ASCII limit keeps a break beside one
// from counting.
bool inNumber(QChar c) {
  return c.unicode() < 128 && c.isLetterOrNumber();
}

}  // namespace

bool drawsSheet(const QWidget* widget) {
  const QString type = QString::fromLatin1(widget->metaObject()->className());
  return type.endsWith(QLatin1String("ListPageView"));
}

std::optional<QString> textCutInItsCell(QWidget* page) {
  constexpr double kSlack = 1.5;  // the antialiased edge of a glyph
  RecordingDevice device(page);
  RecordingEngine* engine = nullptr;
  for (const DrawnText& t : recordedTexts(page, engine, device)) {
    // Both directions must be within the slack: 40 high with 39 shown passes, 40 with 38 is cut.
    if (t.whole.height() - t.shown.height() <= kSlack && t.whole.width() - t.shown.width() <= kSlack) continue;
    return QStringLiteral("\"%1\" shows %2 of %3").arg(t.text.left(24), rect(t.shown), rect(t.whole));
  }
  return std::nullopt;
}

std::optional<QString> textOutsideItsCell(QWidget* page) {
  RecordingDevice device(page);
  RecordingEngine* engine = nullptr;
  const std::vector<DrawnText> blocks = recordedTexts(page, engine, device);
  const RecordingEngine& drawn = *engine;
  for (const DrawnText& t : blocks) {
    // The visible part is tested, so a text held back by the clip is a cut and not a crossing.
    const std::optional<QLineF> border = borderThrough(t.shown, drawn);
    if (!border) continue;
    return QStringLiteral("\"%1\" at %2 across the border %3,%4-%5,%6")
        .arg(t.text.left(24), rect(t.shown))
        .arg(border->x1(), 0, 'f', 0)
        .arg(border->y1(), 0, 'f', 0)
        .arg(border->x2(), 0, 'f', 0)
        .arg(border->y2(), 0, 'f', 0);
  }
  return std::nullopt;
}

std::optional<QString> numberBrokenInItsCell(QWidget* page) {
  RecordingDevice device(page);
  RecordingEngine* engine = nullptr;
  recordedTexts(page, engine, device);
  // The lines of one cell are drawn one after the other with no border between them; a line lower
  // than the one before starts a new line of the same text.
  const std::vector<DrawnText>& items = engine->texts;
  for (size_t i = 1; i < items.size(); ++i) {
    const DrawnText& before = items[i - 1];
    const DrawnText& line = items[i];
    // If before spans 30 to 40, its centre is 35: a text with its top at 46 starts a new line, one
    // with its top at 31 goes on beside it and is passed over.
    if (line.run != before.run || line.whole.top() < before.whole.center().y()) continue;
    const QString end = before.text.trimmed();
    const QString start = line.text.trimmed();
    if (end.isEmpty() || start.isEmpty() || !inNumber(end.back()) || !inNumber(start.front())) continue;
    return QStringLiteral("\"%1\" / \"%2\" at %3").arg(end.right(24), start.left(24), rect(before.whole));
  }
  return std::nullopt;
}

}  // namespace screencheck
