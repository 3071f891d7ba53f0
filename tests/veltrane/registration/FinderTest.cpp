// The pinyin-initials table and the project finder.
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/core/text/AbitTable.h"
#include "forms/frame/AppList.h"
#include "veltrane/registration/finder/FinderItems.h"
#include "veltrane/registration/finder/TABLE_ADD.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>

namespace {

class FinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.copyStaged(QString::fromLatin1(abit::kFileName)));
    QString error;
    ASSERT_TRUE(abit::Load_ABIT(&error)) << error.toStdString();
  }
  TempProgramFolder folder;
};

TEST(AbitCellTest, CellsRunFromB0A1InRowsOf94) {
  EXPECT_EQ(abit::cellNumber(0xB0, 0xA1), 0);
  EXPECT_EQ(abit::cellNumber(0xB0, 0xA2), 1);
  EXPECT_EQ(abit::cellNumber(0xB1, 0xA1), 94);
  EXPECT_EQ(abit::cellNumber(0xF7, 0xFE), abit::kFullTableSize - 1);
  EXPECT_EQ(abit::cellNumber(0xA1, 0xA1), -1);  // symbols before the Chinese rows
  EXPECT_EQ(abit::cellNumber(0xB2, 0x40), -1);  // a GBK extension character, not GB2312
}

TEST(AbitTableTest, TableCellsGiveInitialsAndOtherCharactersStay) {
  abit::AbitTable table;
  QByteArray cells(95, char(abit::kNoInitial));
  cells[0] = 0;   // B0A1 啊: a
  cells[1] = 0;   // B0A2 阿
  cells[94] = 1;  // B1A1 薄 (its customary reading bó)
  table.setCells(cells);
  EXPECT_EQ(table.toInitials(u"啊阿薄"), "aab");
  EXPECT_EQ(table.toInitials(u"AbZ 09-"), "AbZ 09-");
  EXPECT_EQ(table.toInitials(u"埃"), "埃");  // B0A3: a cell without an initial
  EXPECT_EQ(table.toInitials(u"中"), "中");  // beyond the table's end
  EXPECT_EQ(table.toInitials(u"，😀"), "，😀");
  EXPECT_EQ(table.toInitials(u""), "");
}

TEST_F(FinderTest, GeneratedTableCoversBothLevelsByTheCustomaryReading) {
  EXPECT_EQ(abit::table().cells().size(), abit::kFullTableSize);
  EXPECT_EQ(abit::To_Initials(u"中国黄金矿业ABC12"), "zghjkyABC12");
  EXPECT_EQ(abit::To_Initials(u"鑫"), "x");  // second level
  // Polyphonic characters are read by their most customary reading only.
  EXPECT_EQ(abit::To_Initials(u"银行"), "yx");
  EXPECT_EQ(abit::To_Initials(u"长江"), "zj");  // 长: its kMandarin reading is zhǎng, not cháng
  EXPECT_EQ(abit::To_Initials(u"重庆"), "zq");
}

TEST_F(FinderTest, LoadRefusesAMissingOrOversizedTable) {
  abit::AbitTable table;
  QString error;
  EXPECT_FALSE(table.load(folder.filePath("none.sys"), &error));
  EXPECT_TRUE(error.contains("不存在")) << error.toStdString();
  QFile big(folder.filePath("big.sys"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  big.write(QByteArray(32768, '\0'));
  big.close();
  EXPECT_FALSE(table.load(big.fileName(), &error));
  EXPECT_TRUE(table.cells().isEmpty());
}

TEST_F(FinderTest, WordsMatchTextOrInitialsIgnoringCase) {
  registration::FinderItems items;
  items.load({"金山金矿", "中江铜矿", "Zhongjiang Mine", forms::newEntryText(), "银河铁矿"});
  ASSERT_EQ(items.count(), 4);  // the new-application entry is never taken
  EXPECT_EQ(items.at(3).position, 4);
  const auto texts = [&](const QString& words) {
    QStringList out;
    for (int i : items.find(words)) out << items.at(i).text;
    return out;
  };
  EXPECT_EQ(texts(""), (QStringList{"金山金矿", "中江铜矿", "Zhongjiang Mine", "银河铁矿"}));
  EXPECT_EQ(texts("zj"), (QStringList{"中江铜矿"}));
  EXPECT_EQ(texts("ZJ"), (QStringList{"中江铜矿"}));
  EXPECT_EQ(texts("zhong"), (QStringList{"Zhongjiang Mine"}));
  EXPECT_EQ(texts("jk 金山"), (QStringList{"金山金矿"}));  // both words, each in text or initials
  EXPECT_EQ(texts("jk 银"), QStringList{});
  EXPECT_EQ(texts("   "), texts(""));  // one empty word: every non-empty text
  EXPECT_EQ(registration::FinderItems::StrChrNum("aaa", "aa"), 2);
}

TEST_F(FinderTest, DoubleClickHandsBackThePositionInTheCallersList) {
  registration::TABLE_ADD finder({"金山金矿", forms::newEntryText(), "中江铜矿", "长江铜矿"}, nullptr,
                                 QRect(0, 0, 800, 600));
  EXPECT_EQ(finder.findIndex(), -1);
  EXPECT_EQ(finder.List1()->count(), 3);
  finder.NCCD()->setText("tk");
  ASSERT_EQ(finder.List1()->count(), 2);
  EXPECT_EQ(finder.List1()->toolTip(), "2个项目");
  emit finder.List1()->itemDoubleClicked(finder.List1()->item(1));
  EXPECT_EQ(finder.findIndex(), 3);
  EXPECT_EQ(finder.result(), QDialog::Accepted);
}

}  // namespace
