// Printer primitives and text utilities: the pen cache of PrnLine, centimetres in twips,
// replace-every-occurrence, and the names derived from an administrative code.
#include "common/core/db/Connection.h"
#include "common/gui/printing/PrinterPrimitives.h"
#include "common/gui/printing/TextUtilities.h"
#include "support/Reads.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

using namespace printing;

TEST(PrintPrimitives, PrnLineSetsThePenOnlyWhenStyleOrWidthChange) {
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  // 5669 dots a metre times 0.0254 is 143.99 dots an inch, and an inch has 1440 twips.
  image.setDotsPerMeterX(5669);  // 144 dpi: 10 twips a pixel
  image.setDotsPerMeterY(5669);
  QPainter painter(&image);
  printing::PrinterTextState state;
  // The red colour gives away whether PrnLine replaced the pen. A fresh state already agrees with
  // style 0 and width 1, so the first line is drawn with this marker.
  QPen marker(Qt::red, 7);  // a pen set behind the cache's back stays while the cache agrees
  painter.setPen(marker);
  PrnLine(painter, state, 0, 1, 0, 100, 1000, 100);
  EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
  // Width 3 differs from the cached 1, so a new black pen takes the marker's place and the cache
  // follows it.
  PrnLine(painter, state, 0, 3, 0, 200, 1000, 200);
  EXPECT_EQ(painter.pen().width(), 3);
  EXPECT_EQ(painter.pen().color(), QColor(Qt::black));
  EXPECT_EQ(state.drawWidth, 3);
  PrnLine(painter, state, 2, 3, 0, 300, 1000, 300);
  EXPECT_EQ(painter.pen().style(), Qt::DotLine);
  EXPECT_EQ(state.drawStyle, 2);
  // Painting has to end before the pixels are read. Column 50 is 500 twips, the middle of each
  // line, and row 15 lies between the lines at 100 and 200 twips.
  painter.end();
  EXPECT_EQ(qGray(image.pixel(50, 15)), 255);
  EXPECT_LT(qGray(image.pixel(50, 20)), 128);  // 200 twips
  // This line was drawn in the marker's red, whose qGray is 87, so it still counts as dark.
  EXPECT_LT(qGray(image.pixel(50, 10)), 200);  // y 100 twips = 10 pixels
}

TEST(PrintPrimitives, CentimetresInTwips) {
  const struct {
    float cm;
    // The result must fit 16 bits, and what does not fit becomes 0. 57 cm is 32315 twips and still
    // below 32767, while 60 cm would be about 34016. Values are rounded: 1 cm is 566.93 twips and
    // gives 567.
    qint16 twips;
  } cases[] = {{0, 0}, {1, 567}, {2.54f, 1440}, {21, 11906}, {29.7f, 16838}, {57, 32315}, {60, 0}, {-60, 0}};
  for (const auto& c : cases) EXPECT_EQ(CmToTwips(c.cm), c.twips) << c.cm;
}

// After a replacement the search starts over, so text formed by the replacement is found too:
// "abb" becomes "ab" and then "a", where a single pass would stop at "ab". With "a" replaced by
// "aa" that would never end, hence the single pass there. An empty searched text changes nothing.
TEST(PrintPrimitives, ReplaceAllRescansFromTheStart) {
  const struct {
    const char* text;
    const char* searched;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"abb", "ab", "a", "a"},    {"1.234.5", ".", "", "12345"}, {"甲\n乙\n丙", "\n", " ", "甲 乙 丙"},
      {"没有", "x", "y", "没有"}, {"aa", "a", "aa", "aaaa"},  // a replacement holding the searched text: one pass
      {"abc", "", "x", "abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceAll(QString::fromUtf8(c.text), QString::fromUtf8(c.searched), QString::fromUtf8(c.replacement)),
              QString::fromUtf8(c.result))
        << c.text;
}

TEST(PrintPrimitives, AuthorityNamesFromTheCodeTable) {
  TempProgramFolder folder;
  // The test works on a copy, because the insert below changes the database.
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("采矿权.SYS")));
  db::Connection c;
  ASSERT_TRUE(c.openFile(folder.filePath(QStringLiteral("采矿权.SYS"))));
  // The two added names show how kind 2 shortens a name: 测试自治区 becomes 测试省, and 测试大省 becomes 测试大.
  ASSERT_TRUE(c.execute(
      QStringLiteral("insert into 行政区代码 (代码, 名称) values ('990000', '测试自治区'), ('980000', '测试大省')")));
  const struct {
    qint32 code;
    // Kind 5 gives the level that follows from the code's trailing zeros: 110000 is 省级, 110100 市级
    // and 110101 县级. 970000 has a level too, although its names of kinds 0 and 2 are empty and
    // kind 1 gives back the digits. A kind outside the known ones, such as 9, gives empty text.
    qint16 kind;
    const char* text;
  } cases[] = {
      {110000, 0, "北京市国土资源厅"},
      {110000, 2, "北京市"},
      {110000, 3, ""},
      {110000, 4, ""},
      {110000, 5, "省级"},
      {110101, 0, "东城区国土资源局"},
      {110101, 3, "市辖区"},
      {110101, 4, "东城区"},
      {110101, 5, "县级"},
      {110100, 5, "市级"},
      {110100, 4, ""},
      {100000, 0, "Ostrovar"},
      {100000, 2, "部机关"},
      {100000, 3, ""},
      {100000, 5, "国家级"},
      {990000, 2, "测试省"},
      {980000, 2, "测试大"},
      {970000, 0, ""},
      {970000, 2, ""},
      {970000, 1, "970000"},
      {970000, 5, "省级"},
      {110101, 9, ""},
  };
  for (const auto& t : cases)
    EXPECT_EQ(readValue(AuthorityName(c, t.code, t.kind)), QString::fromUtf8(t.text)) << t.code << "/" << t.kind;
}
