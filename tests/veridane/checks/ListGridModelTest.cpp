// The item model both project grids share: the cell alignment of each column, the two-line headings,
// the fixed colour of the tick column and the row colours of the colour setting, on a small grid.
#include "veridane/checks/ListGridModel.h"

#include <gtest/gtest.h>
#include <QBrush>

using namespace veridane;

using namespace checks;

namespace {

// Two rows; the row colour tells the colour setting and the row apart.
class TwoRowGrid : public ListGrid {
 public:
  TwoRowGrid() : ListGrid(1) {
    mColumns = {{QString(), 7, Qt::AlignHCenter},
                {QStringLiteral("申请序号"), 18, Qt::AlignLeft},
                {QStringLiteral("设计\r年限"), 12, Qt::AlignRight}};
    mRows = {{QString(), QStringLiteral("1"), QStringLiteral("5")}, {kTick, QStringLiteral("2"), QStringLiteral("9")}};
  }
  QColor rowColour(int r, qint16 colourMode) const override { return QColor(colourMode * 100, r * 100, 0); }
};

TEST(ListGridModelTest, CellsTakeTheirColumnsAlignmentAndTexts) {
  TwoRowGrid grid;
  ListGridModel model(grid);
  ASSERT_EQ(model.rowCount(), 2);
  ASSERT_EQ(model.columnCount(), 3);
  const struct {
    int column;
    Qt::Alignment alignment;
  } cases[] = {{0, Qt::AlignHCenter}, {1, Qt::AlignLeft}, {2, Qt::AlignRight}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(model.data(model.index(1, c.column), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignVCenter | c.alignment);
  }
  EXPECT_EQ(model.data(model.index(1, 0)).toString(), kTick);
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("5"));
}

TEST(ListGridModelTest, AHeadingsCarriageReturnBreaksTheLine) {
  TwoRowGrid grid;
  ListGridModel model(grid);
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("设计\n年限"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("申请序号"));
  EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
  // The list's own heading is left as it is.
  EXPECT_EQ(grid.columns().at(2).heading, QStringLiteral("设计\r年限"));
}

TEST(ListGridModelTest, TheColourSettingPaintsTheRowsButNotTheTickColumn) {
  TwoRowGrid grid;
  ListGridModel model(grid);
  const auto colour = [&model](int r, int c) {
    return model.data(model.index(r, c), Qt::BackgroundRole).value<QBrush>().color();
  };
  EXPECT_EQ(colour(1, 1), QColor(0, 100, 0));
  int changed = 0;
  QObject::connect(&model, &QAbstractItemModel::dataChanged,
                   [&changed](const QModelIndex& from, const QModelIndex& to) {
                     ++changed;
                     EXPECT_EQ(from, from.model()->index(0, 0));
                     EXPECT_EQ(to, to.model()->index(1, 2));
                   });
  model.setColourMode(2);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(colour(1, 1), QColor(200, 100, 0));
  EXPECT_EQ(colour(0, 2), QColor(200, 0, 0));
  EXPECT_EQ(colour(1, 0), QColor(240, 240, 240));
}

}  // namespace
