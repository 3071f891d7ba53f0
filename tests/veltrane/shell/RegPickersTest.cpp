// The pickers of the registration pages: the district tree (province and national trees, counties on
// demand, the code a node writes), the mineral catalogue and entry, and the coded lists' choice by a
// stored value.

#include "support/Reads.h"
#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "forms/pickers/CodedCombo.h"
#include "forms/pickers/DistrictPicker.h"
#include "forms/pickers/DistrictTree.h"
#include "forms/pickers/MineralCatalog.h"
#include "forms/pickers/MineralEntry.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <algorithm>

namespace {

// The page is the parent of the widgets under test. Pickers and entries are locals of the test
// body, so they are destroyed first and take themselves off the page; boxes and labels made with
// new are left for the page to delete.
class RegPickersTest : public RegFixture {
 protected:
  // The update has no condition, so it changes each row of the parameter table. Call it before
  // districtProvince, which reads the authority from the database.
  void setAuthority(const QString& unit) {
    ASSERT_TRUE(
        conn.execute(QStringLiteral("update ") + schema::kParameterTable + QStringLiteral(" set 发证机关=?"), {unit})
            .ok);
  }
  // Returns the first node with the key, or null. The pointer leads into the caller's vector and
  // is good only while that vector lives unchanged.
  static const forms::DistrictNode* find(const std::vector<forms::DistrictNode>& nodes, const QString& key) {
    for (const forms::DistrictNode& node : nodes)
      if (node.key == key) return &node;
    return nullptr;
  }
  QWidget page;
};

// Searches all levels, but only among items that exist already: a county can't be found before its
// prefecture has been expanded. The text must match in full, and the first hit wins.
QTreeWidgetItem* itemWithText(QTreeWidget* tree, const QString& text) {
  const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.front();
}

}  // namespace

// SetUp's authority 420000 makes this a province tree: the root is the province and a prefecture's
// key is A plus four digits. Counties are fetched separately by countyNodes and carry C plus six
// digits.
TEST_F(RegPickersTest, ProvinceTreeHoldsPrefecturesWithPlaceholders) {
  const std::vector<forms::DistrictNode> nodes =
      readValue(forms::districtNodes(conn, readValue(forms::districtProvince(conn)), {}));
  ASSERT_FALSE(nodes.empty());
  EXPECT_EQ(nodes.front().key, QStringLiteral("root"));
  EXPECT_EQ(nodes.front().text, QStringLiteral("湖北省"));
  const forms::DistrictNode* wuhan = find(nodes, QStringLiteral("A4201"));
  ASSERT_NE(wuhan, nullptr);
  EXPECT_EQ(wuhan->text, QStringLiteral("武汉市"));
  EXPECT_EQ(wuhan->parentKey, QStringLiteral("root"));
  // The placeholder gives the prefecture a child, so that it can be expanded before its counties
  // are loaded.
  const forms::DistrictNode* placeholder = find(nodes, QStringLiteral("B0"));
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->text, QStringLiteral("NULL"));
  EXPECT_EQ(placeholder->parentKey, QStringLiteral("A4201"));
  for (const forms::DistrictNode& node : nodes) EXPECT_FALSE(node.key.startsWith(u'C')) << node.key.toStdString();

  const std::vector<forms::DistrictNode> counties = readValue(forms::countyNodes(conn, QStringLiteral("A4201")));
  ASSERT_FALSE(counties.empty());
  EXPECT_EQ(counties.front().key, QStringLiteral("C420102"));
  EXPECT_EQ(counties.front().text, QStringLiteral("江岸区"));
}

// With authority 100000 the tree gains a level: provinces take the A keys with two digits and
// prefectures move to B with four, so 4201 is B4201 here but A4201 in the province tree. The two
// rows added, 200000 and 300100, would become A20 and B3001 if they were not filtered out.
TEST_F(RegPickersTest, NationalTreeAndCodesThatNeverShow) {
  setAuthority(QStringLiteral("100000 Ostrovar"));
  ASSERT_TRUE(conn.insertRow(QStringLiteral("行政区代码"), {QStringLiteral("代码"), QStringLiteral("名称")},
                             {QStringLiteral("200000"), QStringLiteral("军区")})
                  .ok);
  ASSERT_TRUE(conn.insertRow(QStringLiteral("行政区代码"), {QStringLiteral("代码"), QStringLiteral("名称")},
                             {QStringLiteral("300100"), QStringLiteral("特区")})
                  .ok);
  const std::vector<forms::DistrictNode> nodes =
      readValue(forms::districtNodes(conn, readValue(forms::districtProvince(conn)), {}));
  ASSERT_FALSE(nodes.empty());
  EXPECT_EQ(nodes.front().key, QStringLiteral("root"));
  EXPECT_EQ(nodes.front().text, QStringLiteral("Ostrovar"));
  ASSERT_NE(find(nodes, QStringLiteral("A42")), nullptr);
  EXPECT_EQ(find(nodes, QStringLiteral("A42"))->parentKey, QStringLiteral("root"));
  EXPECT_EQ(find(nodes, QStringLiteral("B4201"))->parentKey, QStringLiteral("A42"));
  EXPECT_EQ(find(nodes, QStringLiteral("A20")), nullptr);
  EXPECT_EQ(find(nodes, QStringLiteral("B3001")), nullptr);
  // The transfer screen's variant: provinces at the top, no common node.
  const std::vector<forms::DistrictNode> flat = readValue(forms::districtNodes(conn, 10, {false}));
  EXPECT_EQ(find(flat, QStringLiteral("root")), nullptr);
  EXPECT_TRUE(find(flat, QStringLiteral("A42"))->parentKey.isEmpty());
}

// For a keyed node the code is the key without its letter, filled up with zeros to six digits: A42
// gives 42 and then 420000, while C420102 is complete already. The root has no digits of its own
// and takes the number at the start of the unit, past any leading space.
TEST_F(RegPickersTest, TheCodeANodeWrites) {
  struct Case {
    const char* key;
    const char* unit;
    const char* code;
  } cases[] = {{"root", " 420100 武汉市国土资源局", "420100"},
               {"A42", "", "420000"},
               {"A4201", "", "420100"},
               {"B4201", "", "420100"},
               {"C420102", "", "420102"}};
  for (const Case& c : cases)
    EXPECT_EQ(forms::districtCode(QString::fromUtf8(c.key), QString::fromUtf8(c.unit)), QString::fromUtf8(c.code))
        << c.key;
}

// The tree comes from the database's authority, 420000, while the root's code comes from the unit
// handed to the picker, 420100. The signals are emitted by hand, so the handlers run without the
// mouse or item positions.
TEST_F(RegPickersTest, PickerLoadsCountiesOnceAndClosesOnADoubleClickInPendingMode) {
  auto* box = new QLineEdit(&page);
  forms::DistrictPicker picker(conn, box, QStringLiteral("420100 武汉市国土资源局"), &page);
  bool pending = true;
  int chosen = 0;
  // The rule captures pending by reference, so changing the variable later changes what the same
  // picker does on a double click.
  picker.setDoubleClickRule([&] { return pending; });
  QObject::connect(&picker, &forms::DistrictPicker::chosen, [&] { ++chosen; });
  picker.init_tvw1();
  QTreeWidgetItem* root = picker.topLevelItem(0);
  ASSERT_NE(root, nullptr);
  QTreeWidgetItem* wuhan = itemWithText(&picker, QStringLiteral("武汉市"));
  ASSERT_NE(wuhan, nullptr);
  // The one child is the placeholder; expanding the item puts the counties in its place.
  ASSERT_EQ(wuhan->childCount(), 1);
  wuhan->setExpanded(true);
  const int counties = wuhan->childCount();
  EXPECT_GT(counties, 5);
  // Opening the item a second time must not append the counties again, so the count has to stay
  // the same.
  wuhan->setExpanded(false);
  wuhan->setExpanded(true);
  EXPECT_EQ(wuhan->childCount(), counties);

  emit picker.itemClicked(root, 0);
  EXPECT_EQ(box->text(), QStringLiteral("420100"));  // the authority's own code
  emit picker.itemClicked(wuhan, 0);
  EXPECT_EQ(box->text(), QStringLiteral("420100"));
  // Root and prefecture both write 420100 here, so it is the county's 420102 that proves a click
  // replaces the text.
  emit picker.itemClicked(wuhan->child(0), 0);
  EXPECT_EQ(box->text(), QStringLiteral("420102"));

  picker.dropDownAt(QRectF(0, 0, 2000, 2000));
  pending = false;
  emit picker.itemDoubleClicked(wuhan->child(0), 0);
  EXPECT_EQ(chosen, 0);
  // The page is not shown in this test, so isVisible would be false either way; isHidden tells
  // whether the picker itself was hidden.
  EXPECT_FALSE(picker.isHidden());
  pending = true;
  emit picker.itemDoubleClicked(wuhan->child(0), 0);
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(picker.isHidden());
}

// The district box of the planning-area screen stands at the page's right edge and is six digits wide:
// the tree drops down wide enough for the names of its districts and inside the page, not cut at its
// edge with only its expanders in sight.
TEST_F(RegPickersTest, TheTreeUnderANarrowBoxAtThePagesEdgeShowsItsNames) {
  page.resize(600, 400);
  auto* box = new QLineEdit(&page);
  // The box covers columns 530 to 589 of a page 600 wide, so a tree starting at its left edge
  // would have only 70 pixels before the page ends.
  box->setGeometry(530, 40, 60, 22);
  forms::DistrictPicker picker(conn, box, QStringLiteral("420100 武汉市国土资源局"), &page);
  picker.init_tvw1();
  page.show();
  picker.dropDownUnderBox();
  // QRect's right and bottom are the last pixel inside, hence width - 1 for the page. In the same
  // way the box ends at 40 + 22 - 1 = 61 and the tree must start at 62.
  EXPECT_LE(picker.geometry().right(), page.width() - 1);
  EXPECT_EQ(picker.geometry().top(), box->geometry().bottom() + 1);
  const int name = picker.fontMetrics().horizontalAdvance(QStringLiteral("武汉市东西湖区"));
  // The name needs its own width plus two steps of indentation, measured on the viewport because
  // the frame and scroll bar take their share of the full width.
  EXPECT_GE(picker.viewport()->width(), name + 2 * picker.indentation());
  // A wide box keeps the tree under it, as wide as the box.
  box->setGeometry(10, 40, 400, 22);
  // The box has moved since the first drop, so the picker must read its geometry afresh each time.
  picker.dropDownUnderBox();
  EXPECT_EQ(picker.geometry().left(), 10);
  EXPECT_GE(picker.width(), 400);
}

// The written text is the code, two spaces, then the names from the province down to the clicked
// node, joined without a separator. The root has just the one level, so only the province's name
// follows its code.
TEST_F(RegPickersTest, PickerCanWriteTheCodeWithTheNamesOfItsLevels) {
  auto* box = new QLineEdit(&page);
  forms::DistrictPicker picker(conn, box, QStringLiteral("420000 湖北省国土资源厅"), &page);
  picker.setWrites(forms::DistrictPicker::Writes::CodeAndNames);
  picker.init_tvw1();
  QTreeWidgetItem* wuhan = itemWithText(&picker, QStringLiteral("武汉市"));
  // The expansion has to come first, or child(0) would be the placeholder instead of the first
  // county.
  wuhan->setExpanded(true);
  emit picker.itemClicked(wuhan->child(0), 0);
  EXPECT_EQ(box->text(), QStringLiteral("420102  湖北省武汉市江岸区"));
  emit picker.itemClicked(picker.topLevelItem(0), 0);
  EXPECT_EQ(box->text(), QStringLiteral("420000  湖北省"));
}

// The added row repeats code 11001 under another name. The two counts must sum to 1, which leaves
// open which of the names is kept.
TEST_F(RegPickersTest, MineralTreeTakesEachCodeOnceInCodeOrder) {
  ASSERT_TRUE(conn.insertRow(schema::kMineralCodeTable,
                             {QStringLiteral("矿类"), QStringLiteral("矿产代码"), QStringLiteral("矿产名称")},
                             {70010, 11001, QStringLiteral("煤（重复）")})
                  .ok);
  const std::vector<forms::MineralCategoryNode> tree = readValue(forms::mineralTree(conn));
  ASSERT_EQ(tree.size(), 10u);
  EXPECT_EQ(tree[0].key, QStringLiteral("root0"));
  EXPECT_EQ(tree[0].text, QStringLiteral("能源矿产"));
  EXPECT_EQ(
      tree[0].minerals.count(QStringLiteral("11001 煤")) + tree[0].minerals.count(QStringLiteral("11001 煤（重复）")),
      1);
  EXPECT_EQ(tree[0].mineralKeys.front(), QStringLiteral("parent 0"));
  // Mineral keys are numbered straight through the categories: if the first category held 12
  // minerals, the second would start at "parent 12".
  EXPECT_EQ(tree[1].mineralKeys.front(), QStringLiteral("parent ") + QString::number(tree[0].minerals.size()));
}

// A change of text is handled at once, inside setText. A typed name is completed to the first
// match while the list stays open for another choice; a typed code closes the list, and a name
// without a match is left as typed.
TEST_F(RegPickersTest, TypingANameFillsTheBoxAndOpensTheList) {
  forms::MineralEntry entry(conn, shell->minerals, &page, QRectF(1000, 100, 2000, 300), QRectF(3000, 100, 300, 300));
  auto* designScale = new QLabel(QStringLiteral("万吨/年"), &page);
  auto* reserves = new QLabel(QStringLiteral("万吨"), &page);
  entry.setUnitLabels(designScale, reserves);
  entry.box()->setText(QStringLiteral("煤"));
  ASSERT_GT(entry.nameList()->count(), 1);
  EXPECT_TRUE(entry.nameList()->item(0)->text().startsWith(QStringLiteral("11001 煤")));
  EXPECT_EQ(entry.box()->text(), QStringLiteral("11001 煤"));
  EXPECT_FALSE(entry.nameList()->isHidden());
  entry.nameList()->setCurrentRow(1);
  // List entries carry the padding of the cached names, while the box gets the text without it.
  EXPECT_EQ(entry.box()->text(), entry.nameList()->item(1)->text().trimmed());
  EXPECT_TRUE(entry.nameList()->isHidden());
  EXPECT_EQ(designScale->text(), QStringLiteral("万吨/年"));  // the list leaves the units

  entry.box()->setText(QStringLiteral("11001"));
  EXPECT_TRUE(entry.nameList()->isHidden());
  entry.box()->setText(QStringLiteral("无此矿"));
  EXPECT_EQ(entry.box()->text(), QStringLiteral("无此矿"));
}

TEST_F(RegPickersTest, TheNameListShowsEightWholeRowsWithRoomBetweenThem) {
  forms::MineralEntry entry(conn, shell->minerals, &page, QRectF(1000, 100, 2000, 300), QRectF(3000, 100, 300, 300));
  page.resize(600, 800);
  page.show();
  QListWidget* list = entry.nameList();
  for (const QString& typed : {QStringLiteral("矿"), QStringLiteral("煤")}) {
    entry.box()->setText(typed);
    // Layout work may still be pending after the list opens, so events are processed before any
    // row is measured.
    QCoreApplication::processEvents();
    ASSERT_GT(list->count(), 1) << typed.toStdString();
    // A search may give fewer than eight rows; then the last row there is must fit.
    const int rows = std::min(int(list->count()), 8);
    const QRect first = list->visualItemRect(list->item(0));
    const QRect last = list->visualItemRect(list->item(rows - 1));
    // Whole rows top to bottom (a long name may run on to the right, where the list scrolls).
    EXPECT_LT(last.bottom(), list->viewport()->height()) << typed.toStdString() << " rows " << rows;
    EXPECT_GE(first.height(), list->fontMetrics().height()) << typed.toStdString();
    // Rows that touch differ by 1 here, since bottom is the row's last pixel: a row from 0 to 19
    // is followed by one at 20. A difference of 2 means at least one free pixel between them.
    EXPECT_GE(list->visualItemRect(list->item(1)).top() - first.bottom(), 2) << typed.toStdString();
    entry.box()->clear();
  }
}

// Unlike a choice in the name list, a click in the tree also sets both unit labels: natural gas
// turns them from 万吨 to 亿立方米, with /年 kept on the design scale.
TEST_F(RegPickersTest, ChoosingInTheTreeSetsTheUnits) {
  forms::MineralEntry entry(conn, shell->minerals, &page, QRectF(1000, 100, 2000, 300), QRectF(3000, 100, 300, 300));
  auto* designScale = new QLabel(QStringLiteral("万吨/年"), &page);
  auto* reserves = new QLabel(QStringLiteral("万吨"), &page);
  entry.setUnitLabels(designScale, reserves);
  entry.init_tvw2();
  int chosen = 0;
  QObject::connect(&entry, &forms::MineralEntry::chosen, [&] { ++chosen; });
  QTreeWidgetItem* gas = itemWithText(entry.tree(), QStringLiteral("11004 天然气"));
  ASSERT_NE(gas, nullptr);
  emit entry.tree()->itemClicked(gas, 0);
  EXPECT_EQ(entry.box()->text(), QStringLiteral("11004 天然气"));
  EXPECT_EQ(designScale->text(), QStringLiteral("亿立方米/年"));
  EXPECT_EQ(reserves->text(), QStringLiteral("亿立方米"));
  // A category changes nothing.
  emit entry.tree()->itemClicked(entry.tree()->topLevelItem(1), 0);
  EXPECT_EQ(entry.box()->text(), QStringLiteral("11004 天然气"));
  entry.tree()->setCurrentItem(gas);
  emit entry.tree()->itemDoubleClicked(gas, 0);
  // The counter has been running since before the first click, so a total of 1 also shows that
  // single clicks do not emit chosen; only the double click does, and it hides the tree.
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(entry.tree()->isHidden());
}

// The combo is only 90 pixels wide, less than its long entries need, so the popup has to take its
// width from the widest entry and not from the box.
TEST(RegCodedListTest, TheOpenListShowsEveryEntryWhole) {
  QWidget page;
  auto* combo = new forms::CodedCombo(forms::CodedCombo::Kind::TypedOrChosen, &page);
  combo->addItems({QStringLiteral("110. 国有企业"), QStringLiteral("143. 国有与集体联营企业"),
                   QStringLiteral("210. 合资经营企业（港或澳、台资）")});
  combo->setGeometry(10, 10, 90, 24);
  page.resize(300, 200);
  page.show();
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
  EXPECT_GT(list->width(), combo->width());
  combo->hidePopup();
}

TEST(RegCodedListTest, StoredValueChoosesTheFirstEntryThatHoldsIt) {
  forms::CodedCombo combo(forms::CodedCombo::Kind::ListOnly);
  combo.addItems({QStringLiteral("一次性缴纳"), QStringLiteral("分期缴纳"), QStringLiteral("折股"),
                  QStringLiteral("转增国家资本"), QStringLiteral("部分转增国家资本，部分一次性缴清")});
  int clicks = 0;
  QObject::connect(&combo, &forms::CodedCombo::clicked, [&] { ++clicks; });
  // The value is the whole of entry 3 and also a part of entry 4, so the search has to stop at the
  // first entry that contains it.
  forms::Set_Combo_Data(&combo, QStringLiteral("转增国家资本"));
  EXPECT_EQ(combo.currentIndex(), 3);
  EXPECT_EQ(clicks, 1);  // a choice by the program runs the Click too
  forms::Set_Combo_Data(&combo, QStringLiteral("全额"));
  EXPECT_EQ(combo.currentIndex(), -1);
  // In Qt every string contains a null string, so a plain search would choose entry 0; a missing
  // value must leave nothing chosen.
  forms::Set_Combo_Data(&combo, QString());
  EXPECT_EQ(combo.currentIndex(), -1);
}
