/*
 * Checks the steps that turn a figure's extent into a printable area sheet. A window of ground
 * width a1, height b1 and cell size D comes from the figure's size or from a typed scale; a grid
 * of C columns and R rows is then laid round the figure, and the drawing takes its lines, labels
 * and view from that grid. The column and row counts also choose the paper, whose frame sets the
 * scale at which an extent prints.
 */
#include "veltrane/mapprint/AreaSheet.h"

#include <gtest/gtest.h>

namespace mapprint {
namespace {

// Builds an extent from its lower left corner and its size, so the cases can state widths and
// heights directly.
mapengine::MapRect rect(double x, double y, double w, double h) {
  return {x, y, x + w, y + h, false};
}

TEST(AreaSheet, TheAutomaticScaleIsTheFirstWhoseWindowHoldsTheFigure) {
  struct Case {
    double W, H;
    const char* scale;
    double a1, b1, D;
  };
  // A scale is taken only while the figure stays below 0.6 of a1 and 0.7 of b1: at 1:500 the
  // window is 100 by 60, so 59 by 41 fits, but a width of 60 or a height of 42 moves on to 1:1000.
  // Beyond the list the height can lead: 120000 gives b1 = 180000 and a1 = 180000 / 0.6 = 300000,
  // while the text stays 1:1000000.
  const Case cases[] = {
      {59, 41, "1:500", 100, 60, 10},
      {60, 1, "1:1000", 200, 120, 20},
      {1, 42, "1:1000", 200, 120, 20},
      {1199, 839, "1:10000", 2000, 1200, 200},
      {119999, 83999, "1:1000000", 200000, 120000, 20000},
      // Beyond the list: 1.5 times the figure, the wider way.
      {150000, 50000, "1:1000000", 225000, 135000, 22500},
      {10000, 120000, "1:1000000", 300000, 180000, 30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    QString text;
    const SheetWindow w = AreaSheet::autoWindow(c.W, c.H, &text);
    EXPECT_EQ(text, QString::fromLatin1(c.scale));
    EXPECT_DOUBLE_EQ(w.a1, c.a1);
    EXPECT_DOUBLE_EQ(w.b1, c.b1);
    EXPECT_DOUBLE_EQ(w.D, c.D);
  }
}

TEST(AreaSheet, TypedScalesAreCheckedAndKeepCellsOfAtLeastTenMetres) {
  struct Case {
    const char* text;
    ScaleEntry entry;
    double a1, b1, D;
  };
  // Both ends of the range, 1 and 1000000000, are accepted. The window is 0.2 by 0.12 times the
  // scale and D a tenth of its width; at 100 that would be 2, so the least cell of 10 applies.
  const Case cases[] = {
      {"1000", ScaleEntry::Accepted, 200, 120, 20}, {"100", ScaleEntry::Accepted, 20, 12, 10},
      {"1", ScaleEntry::Accepted, 0.2, 0.12, 10},   {"1000000000", ScaleEntry::Accepted, 2e8, 1.2e8, 2e7},
      {"0.5", ScaleEntry::OutOfRange, 0, 0, 0},     {"1000000001", ScaleEntry::OutOfRange, 0, 0, 0},
      {"abc", ScaleEntry::NotNumber, 0, 0, 0},      {"", ScaleEntry::NotNumber, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 0;
    ASSERT_EQ(AreaSheet::checkScale(QString::fromLatin1(c.text), &v), c.entry);
    // Refused entries have no window, and the zeros in their rows are placeholders that are not
    // compared.
    if (c.entry != ScaleEntry::Accepted) continue;
    const SheetWindow w = AreaSheet::typedWindow(v);
    EXPECT_DOUBLE_EQ(w.a1, c.a1);
    EXPECT_DOUBLE_EQ(w.b1, c.b1);
    EXPECT_DOUBLE_EQ(w.D, c.D);
  }
}

TEST(AreaSheet, TypedGridsGrowToTheNextPaperSizeAndCentreTheFigure) {
  struct Case {
    const char* what;
    double W, H, D;
    int C, R;
  };
  // Columns and rows grow together: 12 rows exceed the 10 of a 16 by 10 sheet, so 10 columns
  // become 22 as well. A figure of n whole cells counts as n + 1, since it may start inside a
  // cell.
  const Case cases[] = {
      {"1:2000, 500 x 200", 500, 200, 40, 16, 10},
      {"10 columns, 12 rows", 9 * 40, 11 * 40, 40, 22, 14},
      {"25 columns, 8 rows", 24 * 40, 7 * 40, 40, 30, 20},
      {"45 columns stay", 44 * 40, 3 * 40, 40, 45, 6},
      {"a small figure", 50, 30, 20, 10, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const mapengine::MapRect figure = rect(500123, 4400017, c.W, c.H);
    const SheetGrid g = AreaSheet::typedGrid(figure, {c.D * 5, c.D * 3, c.D});
    EXPECT_EQ(g.C, c.C);
    EXPECT_EQ(g.R, c.R);
    // The figure lies inside the grid.
    EXPECT_LE(g.X0, figure.minX);
    EXPECT_GE(g.X0 + g.C * g.D, figure.maxX);
    EXPECT_LE(g.Y0, figure.minY);
    EXPECT_GE(g.Y0 + g.R * g.D, figure.maxY);
  }
  // c0 = 12 (12.5 to the even number): X0 = ⌊Emin ÷ 40 − 1.5⌋ · 40.
  const SheetGrid g = AreaSheet::typedGrid(rect(500123, 4400017, 500, 200), {400, 240, 40});
  // In numbers: 500123 / 40 - 1.5 = 12501.575, so X0 is 500040, and 16 columns reach 500680, past
  // the figure's right edge at 500623.
  EXPECT_DOUBLE_EQ(g.X0, std::floor(500123 / 40.0 - 1.5) * 40);
}

TEST(AreaSheet, TheDrawingLabelsEverySecondColumnAndEveryRow) {
  SheetWindow window{200, 120, 20};
  const SheetGrid grid = AreaSheet::baseGrid(rect(500030, 4400030, 50, 30), window);
  EXPECT_DOUBLE_EQ(std::fmod(grid.X0, 20), 0);
  AreaSheetTexts texts{QStringLiteral("一号矿"), QStringLiteral("1200"), QString(), QStringLiteral("38"), false,
                       QStringLiteral("1:1000")};
  const AreaSheetDrawing d = AreaSheet::drawing(grid, window, texts, true);
  // 11 vertical and 7 horizontal grid lines, the right and the top side of the frame.
  EXPECT_EQ(d.lines.size(), 11u + 7u + 2u);
  // Keeps the order in which the texts were drawn, so an index into the result is a position along
  // the frame.
  auto textsOf = [&d](const char* style) {
    std::vector<SheetText> found;
    for (const SheetText& t : d.texts)
      if (t.style == QString::fromUtf8(style)) found.push_back(t);
    return found;
  };
  const std::vector<SheetText> top = textsOf("标注3"), first = textsOf("标注8y1"), right = textsOf("标注4");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].text, QStringLiteral("38 ") + QString::number(grid.X0, 'f', 0));
  // Ten columns leave labels at columns 2, 4, 6, 8 and 10; column 0 has its own style because it
  // carries the zone.
  ASSERT_EQ(top.size(), 5u);
  EXPECT_EQ(top[0].text, QStringLiteral(" ") + QString::number(grid.X0 + 40, 'f', 0));
  EXPECT_DOUBLE_EQ(top[0].at.y, grid.Y0 + 6 * 20);
  ASSERT_EQ(right.size(), 7u);
  EXPECT_EQ(right[1].text, QString::number(grid.Y0 + 20, 'f', 0));
  // The lowest and highest row labels are moved 2 m inwards from the frame's corners.
  EXPECT_DOUBLE_EQ(right[0].at.y, grid.Y0 + 2);
  EXPECT_DOUBLE_EQ(right[6].at.y, grid.Y0 + 120 - 2);
  ASSERT_EQ(textsOf("标注1").size(), 1u);
  EXPECT_EQ(textsOf("标注1")[0].text, QStringLiteral("   一号矿矿区范围图"));
  EXPECT_DOUBLE_EQ(textsOf("标注1")[0].at.y, grid.Y0 + 7 * 20);
  EXPECT_EQ(textsOf("标注5")[0].text, QStringLiteral("比例尺 1:1000"));
  // The lower elevation was passed empty, so nothing stands between 至 and the last 米.
  EXPECT_EQ(textsOf("标注6")[0].text, QStringLiteral("区域标高：1200.00米至米"));
  EXPECT_DOUBLE_EQ(d.view.minX, grid.X0 - 30);
  EXPECT_DOUBLE_EQ(d.view.maxY, grid.Y0 + 1.3 * 120);
  // At a typed scale: the other texts, whole metres.
  const SheetGrid typed{24.68, 16, 10, 500000.5, 4400000};
  // The cell size and the origin are fractional on purpose: labels written without rounding would
  // show a decimal point.
  const AreaSheetDrawing t = AreaSheet::drawing(typed, {246.8, 148.08, 24.68}, texts, false);
  EXPECT_EQ(t.texts.front().text, QStringLiteral("   矿区标高：1200.00米至米"));
  for (const SheetText& label : t.texts)
    if (label.style == QStringLiteral("标注3")) {
      EXPECT_FALSE(label.text.contains(QLatin1Char('.'))) << label.text.toStdString();
    }
  EXPECT_DOUBLE_EQ(t.view.maxX, 500000.5 + 1.8 * 246.8);
}

TEST(AreaSheet, GeographicLabelsAreDegreesMinutesSeconds) {
  struct Case {
    double packed;
    const char* text;
  };
  // The packed value holds two digits of minutes and two of seconds after the point, so 113.05 is
  // 5 minutes and 113.3 is 30. Such decimals are not exact in binary; cutting the digits off
  // unrounded could turn 30′0″ into 29′99″.
  const Case cases[] = {{113.3045, "113°30′45″"}, {113.05, "113°5′0″"}, {113.3, "113°30′0″"}, {35.0509, "35°5′9″"},
                        {112.3015, "112°30′15″"}, {35.3, "35°30′0″"},   {113, "113°0′0″"}};
  for (const Case& c : cases) EXPECT_EQ(AreaSheet::Dms_Text(c.packed), QString::fromUtf8(c.text));
  // Labels of a sheet drawn from geographic points.
  AreaSheetTexts texts{QStringLiteral("矿"), {}, {}, QStringLiteral("20"), true, QStringLiteral("1:5000")};
  const AreaSheetDrawing d = AreaSheet::drawing({100, 10, 6, 500000, 4000000}, {1000, 600, 100}, texts, true);
  for (const SheetText& t : d.texts)
    if (t.style == QStringLiteral("标注3") || t.style == QStringLiteral("标注4")) {
      EXPECT_TRUE(t.text.endsWith(QStringLiteral("″"))) << t.text.toStdString();
    }
  // Zone 20's central meridian is 117°: the easting 500000 lies on it.
  EXPECT_EQ(d.texts[1].style, QStringLiteral("标注8y1"));
  // Unlike the plane label, this one has no zone in front.
  EXPECT_EQ(d.texts[1].text, QStringLiteral("117°0′0″"));
}

TEST(AreaSheet, ThePaperFollowsTheGrid) {
  struct Case {
    int columns, rows, paper;
    const char* question;
    QRectF frame;
  };
  // Either direction alone can force the larger paper: 16 columns with 6 rows and 10 columns with
  // 7 rows both leave A4. Past 40 by 28 only the question changes; the frame stays that of A0.
  const Case cases[] = {
      {0, 0, 9, "", QRectF(0, 5, 289, 199)},
      {10, 6, 9, "", QRectF(0, 5, 289, 199)},
      {16, 6, 8, "超过A4，请用A3,确定打印吗？", QRectF(15, 26, 391, 260)},
      {10, 7, 8, "超过A4，请用A3,确定打印吗？", QRectF(15, 26, 391, 260)},
      {22, 14, 0, "超过A3，请用A2,确定打印吗？", QRectF(0, 5, 599, 400)},
      {30, 20, 0, "超过A2，请用A1,确定打印吗？", QRectF(0, 5, 845, 574)},
      {40, 28, 0, "超过A1，请用A0,确定打印吗？", QRectF(0, 5, 1194, 821)},
      {41, 6, 0, "超过A0,确定打印吗？", QRectF(0, 5, 1194, 821)},
  };
  for (const Case& c : cases) {
    // Names the case in one number: 1606 is 16 columns and 6 rows.
    SCOPED_TRACE(c.columns * 100 + c.rows);
    const AreaPaper p = AreaSheet::paperFor(c.columns, c.rows);
    EXPECT_EQ(p.paperCode, c.paper);
    EXPECT_EQ(p.question, QString::fromUtf8(c.question));
    EXPECT_EQ(p.frame, c.frame);
  }
}

TEST(AreaSheet, AnExtentPrintsAtTheScaleThatFitsItWholeInTheFrame) {
  const QRectF a4 = AreaSheet::paperFor(10, 6).frame;
  struct Case {
    mapengine::MapRect extent;
    double scale;
  };
  // The frame is 289 by 199 mm and the extents are in metres: 2890 / 0.289 = 10000 and 3980 /
  // 0.199 = 20000. The larger of the two ratios wins, as the smaller would cut the other side off.
  const Case cases[] = {
      {{0, 0, 2890, 1000, false}, 10000},  // the width decides
      {{0, 0, 1000, 3980, false}, 20000},  // the height decides
      {{0, 0, 0, 0, true}, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(AreaSheet::printScale(c.extent, a4), c.scale, 1e-6);
  // A frame without a size gives 0 instead of a division by zero.
  EXPECT_EQ(AreaSheet::printScale({0, 0, 100, 100, false}, QRectF()), 0);
}

}  // namespace
}  // namespace mapprint
