/*
 * Prints the sketch and its project list, placing things in twips (1/1440 inch).
 * printOverlapSketch settles paper and printer, asks about labels and hands over to Print_Sketch,
 * which puts titles, frame, areas and list onto the sheets of one PrintSession. drawAreas and
 * overlapListLines number the overlapping projects separately but by the same rule: item 0 is the
 * checked project, and hidden items take no number. The item list and the overlap list must
 * therefore stay parallel, or a label on the sketch would point to another row.
 */
#include "veridane/checks/OverlapSketchPrint.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/helpers/PrintTextAt.h"
#include "common/gui/printing/JobPaper.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/PrinterPrimitives.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/ProgramSetup.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace veridane::checks {

namespace {

const QString kFont = QStringLiteral("宋体");
constexpr int kListRowsOnSketchPage = 20;

// Pads by encoded bytes rather than characters, because a Chinese character takes two columns: two
// of them padded to 14 get 10 spaces.
QString padBytes(const QString& text, int bytes) {
  return text + QString(std::max(0, bytes - strings::AnsiByteLen(text)), u' ');
}

QString sketchDepthText(double depth) {
  return QString::number(depth, 'g', 15);
}

qint32 textWidthTwips(const QPainter& painter, float size, bool bold, const QString& text) {
  QFont font(ui::substituteFontFamily(kFont));
  font.setPointSizeF(size);
  font.setBold(bold);
  // Font metrics come in device pixels, so 300 pixels at 600 dpi become 720 twips.
  const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
  return qint32(width * 1440.0 / painter.device()->logicalDpiX());
}

struct Frame {
  qint32 left, top, right, bottom;
};

// The areas in black, serial labels inside the first ring of the overlapping ones.
void drawAreas(QPainter& painter, printing::PrinterTextState& state, const OverlapSketch& sketch, const Frame& frame,
               bool markSerials) {
  const SketchFit f = sketch.fit(frame.right - frame.left, frame.bottom - frame.top, frame.left, frame.top);
  if (!f.usable) return;
  int serial = 0;
  for (int i = 0; i < sketch.items().size(); ++i) {
    const SketchItem& item = sketch.items().at(i);
    if (!item.shown) continue;
    // Counted even when no labels are printed. Hidden items have been skipped already, which keeps
    // the numbers equal to those of overlapListLines.
    if (i > 0) ++serial;
    // The last corner drawn; none at the start of a ring.
    QPoint previous;
    bool hasPrevious = false;
    double sumX = 0, sumY = 0;
    int summed = 0;
    bool firstRing = true;
    for (const QPoint& p : item.points) {
      if (p.x() == 0) {
        // The label waits for the end of the ring, when the sums cover its corners, and goes to
        // their mean. Later rings get none, since firstRing is cleared below.
        if (firstRing && summed > 0 && markSerials && i > 0)
          printing::PrintTextAt(painter, state, kFont, 8.25f, false, qint32(sumX / summed), qint32(sumY / summed),
                                QString::number(serial));
        firstRing = false;
        hasPrevious = false;
        continue;
      }
      const QPoint at = sketch.map(f, p);
      if (firstRing) {
        sumX += at.x();
        sumY += at.y();
        ++summed;
      }
      if (hasPrevious) printing::PrnLine(painter, state, 0, i == 0 ? 4 : 1, previous.x(), previous.y(), at.x(), at.y());
      previous = at;
      hasPrevious = true;
    }
  }
}

// The list block, one line under the other at 1.2 times the font size (the printer's own line height
// for 宋体 at this size), so that 20 rows fit under the sketch.
void printLines(QPainter& painter, printing::PrinterTextState& state, qint32 x, qint32 y, const QStringList& lines) {
  constexpr float kSize = 9.25f;
  // A point is 20 twips, so the step is 9.25 × 1.2 × 20 = 222. Three heading lines and 20 rows
  // take 23 × 222 = 5106 twips, about 9 cm, which from 19.5 cm still ends above the foot of A4.
  const qint32 step = qint32(kSize * 1.2 * 20);
  for (const QString& line : lines) {
    printing::PrintTextAt(painter, state, kFont, kSize, false, x, y, line);
    y += step;
  }
}

}  // namespace

QStringList overlapListLines(const QList<OverlapItem>& list, const QList<SketchItem>& items) {
  const QString indent(8, u' ');
  QStringList lines{
      QString(),
      indent + QStringLiteral("  序号   项目类型       许可证号     采深上限   采深下限   申请序号    项目名称"),
      indent + QStringLiteral("  ") + QString(99, u'-')};
  int serial = 0;
  // Entry 0 is the checked project and gets no row. With entries 1 to 3 and entry 2 hidden,
  // entries 1 and 3 are numbered 1 and 2.
  for (int i = 1; i < list.size() && i < items.size(); ++i) {
    if (!items.at(i).shown) continue;
    const OverlapItem& e = list.at(i);
    lines << QString::number(++serial).rightJustified(14, u' ') + QStringLiteral("   ") + padBytes(e.Source, 14) +
                 padBytes(e.Licence, 16) + padBytes(sketchDepthText(e.DepthTop), 16) +
                 padBytes(sketchDepthText(e.DepthBottom), 16) + padBytes(e.SerialNo, 12) + e.Name;
  }
  return lines;
}

bool Print_Sketch(printing::ProgramPrinter& printer, const OverlapSketch& sketch, const QList<OverlapItem>& list,
                  bool markSerials, QString* error) {
  using printing::CmToTwips;
  printing::PrintSession session(printer);
  QPainter* painter = session.beginSheet();
  if (!painter) {
    if (error) *error = session.error();
    return false;
  }
  printing::PrinterTextState state;
  const Frame frame{CmToTwips(2.2f), CmToTwips(3.0f), CmToTwips(18.2f), CmToTwips(19.0f)};
  // value(0) yields a default entry for an empty list, where at(0) would not be allowed.
  const OverlapItem checked = list.value(0);
  const auto centred = [&](float size, bool bold, float cm, const QString& text) {
    const qint32 width = textWidthTwips(*painter, size, bold, text);
    const double x = vb::roundHalfEven(double(frame.right - frame.left - width) / 2 + frame.left);
    printing::PrintTextAt(*painter, state, kFont, size, bold, qint32(x), CmToTwips(cm), text);
  };
  centred(20, true, 1.3f, checked.Source + QStringLiteral("项目重叠示意图"));
  centred(13, false, 2.3f,
          checked.Name + u'(' + (checked.Licence.isEmpty() ? checked.SerialNo : checked.Licence) + u')');
  printing::PrnLine(*painter, state, 0, 4, frame.left, frame.top, frame.left, frame.bottom);
  printing::PrnLine(*painter, state, 0, 4, frame.left, frame.top, frame.right, frame.top);
  printing::PrnLine(*painter, state, 0, 4, frame.left, frame.bottom, frame.right, frame.bottom);
  printing::PrnLine(*painter, state, 0, 4, frame.right, frame.top, frame.right, frame.bottom);
  drawAreas(*painter, state, sketch, frame, markSerials);
  const QStringList lines = overlapListLines(list, sketch.items());
  qint32 listTop = CmToTwips(19.5f);
  // The three heading lines are not rows. With 21 rows the list moves to a second sheet and the
  // first keeps a note; with 20 it stays under the sketch.
  if (lines.size() - 3 > kListRowsOnSketchPage) {
    printing::PrintTextAt(*painter, state, kFont, 9.25f, false, CmToTwips(1.5f), listTop,
                          QStringLiteral("重叠项目较多, 项目详细内容见附页。"));
    // The first sheet has to end well before the next begins. painter is replaced because drawing
    // goes on with that of the new sheet, and the text state starts afresh with it.
    if (!session.endSheet() || !(painter = session.beginSheet())) {
      if (error) *error = session.error();
      return false;
    }
    state = printing::PrinterTextState();
    listTop = CmToTwips(2.5f);
  }
  printLines(*painter, state, CmToTwips(1.5f), listTop, lines);
  const bool done = session.endSheet() && session.finish();
  if (!done && error) *error = session.error();
  return done;
}

bool printOverlapSketch(printing::ProgramPrinter& printer, bool paperManual, const OverlapSketch& sketch,
                        const QList<OverlapItem>& list, QWidget* parent) {
  if (!printing::PrepareJobPaper(printer, printing::PaperA4, printing::Portrait, paperManual, parent)) return false;
  if (printer.printerCount() == 0) {
    ui::notify(parent, QStringLiteral("你的 Windows 系统没有安装打印机，因此无法运行打印操作，请首先安装打印机。"),
               ui::MsgIcon::None);
    return false;
  }
  const QSizeF page = printer.device().pageLayout().fullRectPoints().size();
  // Points times 20 give twips, and the limits are 209 and 296 mm, 1 mm under A4, which absorbs
  // rounding to whole points. A4 has 595 × 842 points, or 11900 × 16840 twips, against limits of
  // about 11849 and 16781; in landscape its height fails.
  if (page.width() * 20 < 1440 / 25.4 * 209 || page.height() * 20 < 1440 / 25.4 * 296) {
    ui::notify(parent, QStringLiteral("打印机页面设置不正确(应设置为A4[纵向]大小)..."), ui::MsgIcon::Warning,
               QStringLiteral("错误"));
    return false;
  }
  const bool markSerials = ui::askYesNo(parent, QStringLiteral("是否标注[序号]标识"));
  QString error;
  const bool printed = Print_Sketch(printer, sketch, list, markSerials, &error);
  printing::RestorePaper(printer, paperManual);
  // A cancelled job returns false without a message.
  if (!printed && !printer.jobCancelled()) ui::critical(parent, QStringLiteral("打印失败！\n") + error);
  return printed;
}

}  // namespace veridane::checks
