// The GIS export window's condition builder and lists: a table choice, the operators of a column,
// the clauses a connector appends, the value lists of coded columns, the messages of a run and the
// dial-up question on close; and the control-point window's input kinds.
#include "support/GisFiles.h"
#include "support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "veltrane/gisexport/FrmFourPntsPos.h"
#include "veltrane/gisexport/FrmTransToGis.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

using namespace gisexport;

// Drives the GIS export window by setting its widgets and calling its handlers directly, with
// scripted messages and a scripted path in place of dialogs. choose() selects a column and
// prepares its value input, append() then fills in operator, value and connector and adds one
// clause, and operators() reads the operator list back. choose() has to run before append(),
// because the column decides which value input is in use. Tests that need another context change
// it first and then build a new window from it. The control-point window is tested at the end
// without the fixture or a database.
class FrmTransToGisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
    context.connection = &data.conn();
    // The lambda reads `chosen` at the moment of the call, so a test can change the answer between
    // two runs of the same window. An empty optional plays the cancelled dialog.
    context.askPath = [this](QWidget*, const QString&) { return chosen; };
    window = std::make_unique<FrmTransToGis>(context);
  }
  // An unlisted column makes findText() return -1, which clears the selection, so a misspelt name
  // shows up in the later checks and not here.
  void choose(const QString& column) {
    window->Cmb_Field->setCurrentIndex(window->Cmb_Field->findText(column));
    window->chooseColumn(window->Cmb_Field->currentIndex());
    window->prepareValueInput();
  }
  void append(const QString& op, const QString& value, const QString& connector) {
    window->Cmb_Symbol->setCurrentIndex(window->Cmb_Symbol->findText(op));
    // The window is never shown, so isVisible() would be false for both inputs. isHidden() reports
    // only whether the combo box itself was hidden, which tells which input the column uses.
    if (!window->Cmb_Value->isHidden()) {
      // The entry is added before the search because findText() can select only what the list
      // holds. If the value is already listed, the first match is taken and the duplicate does no
      // harm.
      window->Cmb_Value->addItem(value);
      window->Cmb_Value->setCurrentIndex(window->Cmb_Value->findText(value));
    } else {
      window->Txt_Value->setText(value);
    }
    window->Cmb_LSymbol->setCurrentIndex(window->Cmb_LSymbol->findText(connector));
    window->appendClause();
  }
  QStringList operators() const {
    QStringList out;
    for (int i = 0; i < window->Cmb_Symbol->count(); ++i) out << window->Cmb_Symbol->itemText(i);
    return out;
  }

  // Members are destroyed in reverse order, so the window goes first, while the database, the
  // messages and the context it was built from still exist.
  NewRegDatabase data{TestEngine::SQLite};
  ScriptedMessages::Guard scripted;
  GisExportContext context;
  std::optional<QString> chosen;
  std::unique_ptr<FrmTransToGis> window;
};

TEST_F(FrmTransToGisTest, ATableChoiceOffersItsListedColumnsAllTickedAndEmptiesTheCondition) {
  EXPECT_EQ(window->initResult(), 0);
  EXPECT_EQ(window->Cmb_Layer->currentText(), schema::kRegisterTable);
  EXPECT_EQ(window->List_Field->count(), 14);
  // The condition is filled first, so that the empty text at the end proves that the table choice
  // cleared it.
  window->Txt_Condition->setPlainText(" 申请序号 = 1 ");
  window->Cmb_Layer->setCurrentIndex(2);
  window->chooseTable(2);
  QStringList names;
  for (int i = 0; i < window->List_Field->count(); ++i) {
    names << window->List_Field->item(i)->text();
    EXPECT_EQ(window->List_Field->item(i)->checkState(), Qt::Checked);
  }
  EXPECT_EQ(names, (QStringList{"申请序号", "区域名称", "区域类别", "区域面积", "采深上限", "采深下限"}));
  EXPECT_TRUE(window->Txt_Condition->toPlainText().isEmpty());
}

TEST_F(FrmTransToGisTest, TextColumnsOfferContainsAndOtherColumnsDropIt) {
  choose("矿山名称");
  EXPECT_EQ(operators().size(), 7);
  // The selection is put on the last of the seven operators. The area column has six, so the
  // selected entry disappears, and the index must become -1 instead of sliding to a neighbouring
  // operator.
  window->Cmb_Symbol->setCurrentIndex(6);
  choose("矿区面积");
  EXPECT_EQ(operators(), (QStringList{"=", ">", ">=", "<", "<=", "<>"}));
  EXPECT_EQ(window->Cmb_Symbol->currentIndex(), -1);
}

TEST_F(FrmTransToGisTest, ClausesAreAppendedWithTheirConnectors) {
  choose("项目类型");
  EXPECT_FALSE(window->Cmb_Value->isHidden());
  EXPECT_EQ(window->Cmb_Value->count(), 10);
  EXPECT_EQ(window->Cmb_Symbol->currentText(), "=");
  append("=", "1010 新立登记", "与");
  choose("开采主矿种");
  append("=", "10110 煤", "结束");
  // Only the code before the blank enters the clause: "1010 新立登记" gives 1010. Each clause has its
  // own blank at both ends and the connector brings two more, hence the double blanks around And.
  EXPECT_EQ(window->Txt_Condition->toPlainText(), QStringLiteral(" 项目类型 = 1010  And  开采主矿种 = 10110 "));
  window->Txt_Condition->clear();
  choose("矿山名称");
  append("包含", "矿", "结束");
  choose("矿区面积");
  // An empty value for a number column is written as 0, which keeps the comparison complete.
  append(">", "", "或");
  choose("有效期起");
  append(">", "2004/01/01", "结束");
  EXPECT_EQ(window->Txt_Condition->toPlainText(),
            QStringLiteral(" 矿山名称 Like '%矿%' 矿区面积 > 0 Or  有效期起 > '2004/01/01'"));
  // The glossary category of the column's name, as the template seeds it: code, blank, name.
  choose("经济类型");
  EXPECT_EQ(window->Cmb_Value->itemText(0), QStringLiteral("110 国有企业"));
}

TEST_F(FrmTransToGisTest, DatesOnAnAccessDatabaseAreWrappedInDateValue) {
  context.accessDatabase = true;
  // The window is rebuilt after the flag is set, because the one from SetUp() was built from the
  // earlier context. Only the clause text is checked, so the SQLite database behind it does not
  // matter.
  window = std::make_unique<FrmTransToGis>(context);
  choose("有效期止");
  append("<", "2010/5/1", "结束");
  EXPECT_EQ(window->Txt_Condition->toPlainText(), QStringLiteral(" 有效期止 < DATEVALUE('2010/5/1')"));
}

TEST_F(FrmTransToGisTest, RunsEndWithTheirMessages) {
  data.insert(
      schema::kRegisterTable,
      {{"申请序号", 1},
       {"项目类型", 1010},
       {"区域坐标", "1,4,1,116.3000,39.4500,2,116.3100,39.4500,3,116.3100,39.4400,4,116.3000,39.4400,0,0,A,1,"}});
  QTemporaryDir dir;
  struct Case {
    bool areaFile;
    const char* path;  // "" cancels the dialog
    const char* message;
  };
  // Cancelling ends the area-file run with the condition message but the shapefile run silently,
  // which the null message stands for. "abcdefghi" has nine bytes, one over the limit, and the
  // folder "missing" does not exist.
  const Case cases[] = {
      {true, "", "请检查条件语句..."},
      {false, "", nullptr},
      {true, "abcdefghi.wap", "请输入八个字节以内的文件名！"},
      {true, "missing/a.wap", "所选文件无法打开..."},
      {true, "a.wap", "输出MapGis格式的记录总数为 1"},
  };
  for (const Case& c : cases) {
    // Shown messages accumulate, so they are cleared before each case; the comparison then also
    // fails on an extra message.
    scripted.messages.shown.clear();
    chosen = *c.path ? std::optional<QString>(QDir(dir.path()).filePath(c.path)) : std::nullopt;
    c.areaFile ? window->runMapGis() : window->runShapefile();
    EXPECT_EQ(scripted.messages.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList())
        << c.path;
  }
}

TEST_F(FrmTransToGisTest, ClosingWithTheDialUpLineOpenAsksOnce) {
  bool open = true;
  int hangUps = 0;
  bool notLinked = false;
  context.dialUpOpen = [&] { return open; };
  context.hangUp = [&] { ++hangUps; };
  context.markNotLinked = [&](bool value) { notLinked = value; };
  window = std::make_unique<FrmTransToGis>(context);
  // The answer must be queued before close(), which asks the question while it runs. With No,
  // nothing is hung up, yet the line is still marked as not linked.
  scripted.messages.answers = {ui::MsgAnswer::No};
  window->close();
  EXPECT_EQ(scripted.messages.texts(), QStringList{"拨号端口已被打开，是否关闭？（Yes/No）"});
  EXPECT_EQ(hangUps, 0);
  EXPECT_TRUE(notLinked);
}

TEST(FrmFourPntsPos, TheInputKindSetsTheHeadingsAndTheHintAndKeepsTheValues) {
  FrmFourPntsPos window;
  EXPECT_TRUE(window.Option1[0]->isChecked());
  EXPECT_EQ(window.Label2[0]->text() + window.Label2[1]->text(), QStringLiteral("X坐标Y坐标"));
  EXPECT_EQ(window.Label3->text(), QStringLiteral("          请按顺时针方向输入坐标"));
  window.TxtPoint[0]->setText("116.3000");
  // click() acts like the user and emits clicked, which setChecked() would not.
  window.Option1[1]->click();
  EXPECT_EQ(window.Label2[0]->text() + window.Label2[1]->text(), QStringLiteral("经度纬度"));
  EXPECT_EQ(window.Label3->text(), QStringLiteral("请按顺时针方向输入坐标,度分秒格式（dd.mmss）"));
  EXPECT_EQ(window.TxtPoint[0]->text(), QStringLiteral("116.3000"));
}

TEST(FrmFourPntsPos, APointOutOfRangeWritesNoFileAndAGoodRunSaysSo) {
  ScriptedMessages::Guard scripted;
  QTemporaryDir dir;
  const QString path = dir.filePath("p.wal");
  FrmFourPntsPos window([&](QWidget*, const QString&) { return std::optional<QString>(path); });
  const char* points[] = {"116.3000", "39.4500", "116.3100", "39.4500", "116.3100", "39.4400", "141.0000", "39.4400"};
  for (int i = 0; i < 8; ++i) window.TxtPoint[size_t(i)]->setText(points[i]);
  window.transfer();  // plane input: the longitude beyond 140 is caught while writing
  EXPECT_EQ(scripted.messages.texts(), QStringList{"范围超界..."});
  EXPECT_FALSE(QFileInfo::exists(path));
  // Index 6 is the longitude of the fourth point, as the fields alternate longitude and latitude.
  // Correcting this one value is enough for the second run to succeed.
  window.TxtPoint[6]->setText("116.3000");
  window.transfer();
  EXPECT_EQ(scripted.messages.texts().last(), QStringLiteral("输出完毕！"));
  EXPECT_TRUE(test::fileBytes(path).startsWith("WMAP9021\r\n"));
}

}  // namespace
