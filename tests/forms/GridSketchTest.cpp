// The area sketch of the coordinate grid control and its view controls: the plan view and the
// vertical projection rendered to an image, the block list's ticks, colours and order, the scale.
#include "tests/forms/GridGraphFixture.h"
#include "tests/forms/GridSketchImage.h"

#include "forms/grid/BlockList.h"
#include "forms/grid/SketchFrame.h"
#include "forms/grid/SketchPicture.h"

#include "common/gui/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

using namespace gridtest;

namespace {

const QRgb kRed = qRgb(255, 0, 0);      // block 0, 北矿体
const QRgb kOlive = qRgb(128, 127, 0);  // block 1, 南矿体

class GridSketchTest : public GridGraphTest {
 protected:
  void SetUp() override {
    GridGraphTest::SetUp();
    load(kTwoBlocks);
    graph.Graph_Draw(0);
  }
  QImage image() { return child<forms::SketchPicture>("MinePic")->image(); }
  forms::BlockList* list() { return child<forms::BlockList>("BGlist"); }
  forms::SketchFrame* frame() { return child<forms::SketchFrame>("PicFrame"); }
  void press(int row, int column, Qt::MouseButton button = Qt::LeftButton) {
    const QRect cell = list()->visualRect(list()->model()->index(row - 1, column));
    QTest::mouseClick(list()->viewport(), button, {}, cell.center());
  }
  void click(const char* name) { child<QAbstractButton>(name)->click(); }
  void plainOutlines() {
    click("ZCHK1_0");
    click("ZCHK1_1");
  }
};

TEST_F(GridSketchTest, PlanViewNorthUpAtOneScale) {
  plainOutlines();
  const QImage picture = image();
  const ColourSpot north = findColour(picture, kRed);
  const ColourSpot south = findColour(picture, kOlive);
  ASSERT_GT(north.count, 0);
  ASSERT_GT(south.count, 0);
  EXPECT_LT(north.box.bottom(), south.box.top());
  // 北矿体 spans 2′ of longitude and 1′ of latitude: twice as wide as high.
  EXPECT_NEAR(double(north.box.width()) / north.box.height(), 2.0, 0.1);
  // The plan box is 1.25 times the larger extent (latitude, 4′): the blocks span 80 % of the height.
  EXPECT_NEAR(double(south.box.bottom() - north.box.top()) / picture.height(), 0.8, 0.02);
  EXPECT_EQ(list()->rowCount(), 2);
  EXPECT_EQ(list()->item(0, forms::BlockList::ColElevation)->text(), "850,600");
}

TEST_F(GridSketchTest, LabelsAndPointNumbersAreOptions) {
  const int withText = findColour(image(), kRed).count;
  click("ZCHK1_1");
  const int withoutNumbers = findColour(image(), kRed).count;
  click("ZCHK1_0");
  const int outlines = findColour(image(), kRed).count;
  EXPECT_GT(withText, withoutNumbers);
  EXPECT_GT(withoutNumbers, outlines);
  click("ZCHK1_2");  // hides the block list without a redraw
  EXPECT_TRUE(list()->isHidden());
  EXPECT_EQ(findColour(image(), kRed).count, outlines);
}

TEST_F(GridSketchTest, TicksOfTheBlockList) {
  press(1, 0);
  EXPECT_EQ(scripted.messages.texts(), QStringList{"全部取消吗?"});
  EXPECT_TRUE(allWhite(image()));
  scripted.messages.answers = {ui::MsgAnswer::No};
  press(1, 0);  // "全部选中吗?" answered No: only the first block
  EXPECT_EQ(scripted.messages.texts().last(), "全部选中吗?");
  EXPECT_GT(findColour(image(), kRed).count, 0);
  EXPECT_EQ(findColour(image(), kOlive).count, 0);
  press(2, 0);  // other rows toggle without a question
  EXPECT_EQ(scripted.messages.shown.size(), 2);
  EXPECT_GT(findColour(image(), kOlive).count, 0);
}

TEST_F(GridSketchTest, NothingDrawnWhenTheListIsOutOfStep) {
  const QImage before = image();
  // The host's check of edited rows finds one closed block while the list still shows two.
  graph.COORCOM();
  flex()->setCurrentCell(10, 1);
  QTest::keyClick(flex(), Qt::Key_Delete, Qt::NoModifier);  // not whole rows: nothing
  QTest::keyClick(flex(), Qt::Key_Y, Qt::ControlModifier);
  graph.Check_ZB(0);
  EXPECT_EQ(scripted.messages.texts().last(), "最后一个区域没有结束标记...");
  frame()->show();
  press(2, 0);
  EXPECT_EQ(image(), before);
}

TEST_F(GridSketchTest, VerticalProjection) {
  click("ZOption2_1");
  EXPECT_TRUE(child<QWidget>("ZFRAME1")->isHidden());
  EXPECT_FALSE(child<QWidget>("ZFrame4")->isHidden());
  EXPECT_GT(findColour(image(), kRed).count, 0);
  EXPECT_EQ(findColour(image(), qRgb(200, 200, 200)).count, 0);  // "透明显示": no fills
  EXPECT_NEAR(frame()->transform().Base_Y, image().height() * 0.9, 1e-3);
  click("ZCHK2");
  EXPECT_GT(findColour(image(), qRgb(200, 200, 200)).count, 0);  // walls of block 0
  EXPECT_GT(findColour(image(), qRgb(183, 183, 183)).count, 0);  // of block 1: 200 - 50/3
  const QImage straight = image();
  child<QScrollBar>("HSzoom")->setValue(10);
  EXPECT_EQ(frame()->rotStep(), -10);
  EXPECT_NE(image(), straight);
  child<QScrollBar>("VSzoom")->setValue(30);
  EXPECT_EQ(frame()->vZoom(), 30);
}

TEST_F(GridSketchTest, TheTransparencyCaptionShowsWhole) {
  click("ZOption2_1");
  const auto* box = child<QCheckBox>("ZCHK2");
  const auto* rotation = child<QWidget>("ZFrame4");
  EXPECT_GE(box->width(), box->sizeHint().width());
  EXPECT_TRUE(rotation->rect().contains(box->geometry()));
  EXPECT_LE(rotation->geometry().right(), frame()->width());
  EXPECT_GT(rotation->x(), child<QScrollBar>("MVS")->geometry().right());  // clear of the picture
}

TEST_F(GridSketchTest, RightClickMovesABlockToTheEnd) {
  press(1, 0, Qt::RightButton);  // plan view: nothing
  EXPECT_EQ(list()->blockOf(1), 0);
  click("ZOption2_1");
  press(1, 0, Qt::RightButton);  // "透明显示" ticked: nothing
  EXPECT_EQ(list()->blockOf(1), 0);
  click("ZCHK2");
  press(1, 0, Qt::RightButton);
  EXPECT_EQ(list()->blockOf(1), 1);
  EXPECT_EQ(list()->blockOf(2), 0);
  EXPECT_EQ(list()->colourOf(2), kRed);
  press(2, 0, Qt::RightButton);  // the last row: nothing moves
  EXPECT_EQ(list()->blockOf(2), 0);
}

TEST_F(GridSketchTest, ColoursTicksAndOrderLastUntilTheNextEdit) {
  frame()->setColourChooser([](const QColor&) { return std::optional<QColor>(); });
  press(1, 3);  // cancelled: nothing changes
  EXPECT_EQ(list()->colourOf(1), kRed);
  frame()->setColourChooser([](const QColor& preset) {
    EXPECT_EQ(preset.rgb(), kRed);
    return std::optional<QColor>(QColor(0, 0, 255));
  });
  press(1, 3);
  EXPECT_EQ(list()->colourOf(1), qRgb(0, 0, 255));
  EXPECT_EQ(findColour(image(), kRed).count, 0);
  EXPECT_GT(findColour(image(), qRgb(0, 0, 255)).count, 0);
  press(2, 0);
  child<QScrollBar>("HSzoom")->setValue(4);

  graph.COORCOM();
  graph.Graph_Draw(0);  // no edit in between: all kept
  EXPECT_EQ(list()->colourOf(1), qRgb(0, 0, 255));
  EXPECT_FALSE(list()->ticked(2));
  EXPECT_EQ(frame()->rotStep(), -4);

  graph.COORCOM();
  flex()->setCurrentCell(5, 4);  // an edit of a label
  QTest::keyClick(flex(), Qt::Key_X);
  QTest::keyClick(child<QLineEdit>("TxtEdit"), Qt::Key_Return);
  graph.Graph_Draw(0);
  EXPECT_EQ(list()->colourOf(1), kRed);
  EXPECT_TRUE(list()->ticked(2));
  EXPECT_EQ(frame()->rotStep(), 0);
  EXPECT_EQ(child<QScrollBar>("HSzoom")->value(), 0);
  EXPECT_EQ(child<QScrollBar>("VSzoom")->value(), 5);
}

TEST_F(GridSketchTest, ScaleResizesThePictureAndItsScrollBars) {
  auto* scale = child<QComboBox>("SCALECOM");
  auto* horizontal = child<QScrollBar>("MHS");
  const QSize base = image().size();
  const int circlePixels = findColour(image(), kRed).count;
  scale->setCurrentIndex(2);
  emit scale->activated(2);
  EXPECT_EQ(frame()->scalePct(), 200);
  EXPECT_NEAR(image().width(), 2 * base.width(), 1);
  EXPECT_EQ(horizontal->minimum(), 1);
  EXPECT_EQ(horizontal->maximum(), 3800);
  EXPECT_EQ(horizontal->pageStep(), 380);
  EXPECT_EQ(horizontal->singleStep(), 95);
  EXPECT_GT(findColour(image(), kRed).count, circlePixels);
  horizontal->setValue(1900);
  EXPECT_EQ(child<QWidget>("MinePic")->x(), -ui::twipsToPixels(1900));
  scale->setCurrentIndex(0);
  emit scale->activated(0);
  EXPECT_EQ(horizontal->maximum(), 1);
  EXPECT_EQ(horizontal->value(), 1);
  EXPECT_EQ(image().size(), base);
}

}  // namespace
