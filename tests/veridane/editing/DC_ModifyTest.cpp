// The mining-right editor over a register on SQLite and on the PostgreSQL test server: display and
// stepping, an edit saved through the shown row only, refused input and a failed save that keep the
// edits, coordinates the grid cannot read surviving a save, the check result colouring captions,
// a clean-up action run end to end, and the check list's command that opens the editor.
#include "EditingDatabase.h"

#include "support/PdfPrinterJobs.h"
#include "support/PdfText.h"
#include "support/Reads.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include "common/core/text/TextFile.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/BoxAccess.h"
#include "veridane/checks/CheckList.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/checks/DC_Test.h"
#include "veridane/editing/AreaFlexGrid.h"
#include "veridane/editing/AreaSketch.h"
#include "veridane/editing/CleanUpPage.h"
#include "veridane/editing/DC_Modify.h"
#include "veridane/editing/EditorSheet.h"
#include "veridane/shell/VeridaneState.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

using namespace veridane;

using namespace editing;
using namespace editingtest;

namespace {

// The fixture lends its connection to state.gMainConn for the length of a test and gives the
// editor a temporary program folder, from which the check parameters are loaded and in which the
// log is read.
class DC_ModifyTest : public EditingDatabaseTest {
 protected:
  void SetUp() override {
    EditingDatabaseTest::SetUp();
    // The base SetUp may have skipped or failed without leaving this function, and there would be
    // no connection to hand over.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(folder.copyStaged(QStringLiteral("数据核查参数.sys")));
    // The parameters are loaded before registerKind is set below, so the loaded file cannot
    // replace the kind the tests need.
    ASSERT_TRUE(checks::Load_Check_Para(checks, folder.path()).ok);
    state.gWorkMode = 2;
    checks.gCheckPara[2].registerKind = 1;
    // The raw pointer has to be taken first: after the move conn no longer holds the connection.
    borrowed = conn.get();
    state.gMainConn = std::move(conn);
  }
  void TearDown() override {
    // The connection returns to the base fixture before its TearDown. If SetUp stopped early,
    // gMainConn is empty and conn keeps what it has.
    if (state.gMainConn) conn = std::move(state.gMainConn);
    EditingDatabaseTest::TearDown();
  }
  // The rows of the register in the check list, the given serials ticked.
  void fillList(qint16 kind, const QList<int>& ticked) {
    list.setKind(kind);
    // Kind 1 reads the register; another kind reads the archive.
    const QString table = kind == 1 ? kRegister : kArchive;
    const auto name = [](const QString&) { return QString(); };
    for (const db::Record& row : readRows(c().query("select * from " + table + " order by 申请序号")))
      list.appendRecord(row, ",", QDate::currentDate(), name);
    // The ticks go by the serial in column 4. With serials 1 to 4 and {1, 2, 4} ticked, the third
    // row stays out of the editor's round.
    for (int r = 0; r < list.rowCount(); ++r) list.setTicked(r, ticked.contains(list.cell(r, 4).toInt()));
  }
  // Opens a shown window on editSerial; an empty serial leaves the choice of the start project to
  // the editor. Without withChecks the lookups factory is empty, so tests that need errors of the
  // project have to pass true.
  std::unique_ptr<DC_Modify> editor(const QString& editSerial, bool withChecks = false) {
    DC_Modify::LookupsFactory lookups;
    // The lambda reads gMainConn when it is called, so the lookups work on the connection that
    // SetUp moved into the state.
    if (withChecks) lookups = [this] { return std::make_unique<checks::DbCheckLookups>(*state.gMainConn, state); };
    auto window = std::make_unique<DC_Modify>(state, checks, services, list, lookups);
    window->resize(1200, 900);
    window->show();
    window->start(editSerial);
    return window;
  }
  // The tests use the state of the save button as the sign that the editor holds an unsaved edit.
  bool saveEnabled(const DC_Modify& w) { return w.toolAction("SAVE")->isEnabled(); }

  TempProgramFolder folder;
  VeridaneState state;
  CheckState checks;
  RecordEditor::Services services;
  checks::CheckList list;
  ScriptedMessages::Guard guard;
};

// Serial 3 is not ticked, so the editor counts three projects, and NEXT from serial 2 lands on 4,
// which is also the last.
TEST_P(DC_ModifyTest, ShowsTheStartProjectAndStepsThroughTheTickedOnes) {
  for (int i = 1; i <= 4; ++i) addRight(kRegister, i, QString("C00%1").arg(i), 1010);
  ASSERT_TRUE(c().execute("update 采矿申请登记 set 矿山名称='二矿', 投资额=12.5 where 申请序号=2").ok);
  fillList(1, {1, 2, 4});
  const auto w = editor("2");
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 3)), "二矿");
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 49)), "12.5");
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 47)), "新立");
  EXPECT_EQ(w->statusPanel(0)->text(), "第2个 / 共3个 项目");
  EXPECT_EQ(w->statusPanel(2)->text(), "登记矿权");
  // Pending layout events are handled first, since the height of the tab bar is read next.
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->tabs()->isVisible());
  EXPECT_GT(w->tabs()->height(), 0);
  EXPECT_EQ(w->tabs()->count(), 5);
  w->tabs()->setCurrentIndex(4);
  // A widget on a covered tab page has an empty visible region, so this holds only while the
  // grid's page is in front.
  EXPECT_FALSE(w->grid()->visibleRegion().isEmpty());
  w->tabs()->setCurrentIndex(0);
  EXPECT_FALSE(saveEnabled(*w));
  EXPECT_FALSE(w->modified());
  for (const char* key : {"FIRST", "PROV", "NEXT", "LAST"}) EXPECT_TRUE(w->toolAction(key)->isEnabled()) << key;
  w->click("NEXT");
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 0)), "4");
  EXPECT_FALSE(w->toolAction("NEXT")->isEnabled());
  EXPECT_FALSE(w->toolAction("LAST")->isEnabled());
  // A project deleted meanwhile: the message, the screen keeps the project before.
  ASSERT_TRUE(c().execute("delete from 采矿申请登记 where 申请序号=1").ok);
  w->click("FIRST");
  EXPECT_EQ(guard.messages.texts().value(0), "无法取得该项目信息,可能已经被删除,请退出后刷新列表...");
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 0)), "4");
  // The position has moved to the first project although its row could not be read, so FIRST is
  // disabled while box 0 still shows 4.
  EXPECT_FALSE(w->toolAction("FIRST")->isEnabled());  // the buttons follow the position
}

// Both rows carry the licence C001. A save that looked for its row by licence would change the
// second one too, which the checks on serial 2 would show.
TEST_P(DC_ModifyTest, AnEditIsSavedIntoTheShownRowOnly) {
  addRight(kRegister, 1, "C001", 1010, {"备注", "区域坐标"}, {"旧", "1,0,garbage"});
  addRight(kRegister, 2, "C001", 1010, {"备注"}, {"旧"});
  fillList(1, {1});
  const auto w = editor("");
  forms::setBoxText(w->box("KnTxT", 3), "新名");
  // The apostrophe would end a string literal if the text were pasted into the SQL statement, so
  // it has to come back from the table unchanged.
  forms::setBoxText(w->box("KnTxT", 30), "O'Brien's 矿");
  EXPECT_TRUE(saveEnabled(*w));
  w->click("SAVE");
  EXPECT_TRUE(guard.messages.shown.isEmpty()) << guard.messages.texts().join("|").toStdString();
  EXPECT_EQ(bySerial(kRegister, 1, "矿山名称").toString(), "新名");
  EXPECT_EQ(bySerial(kRegister, 1, "备注").toString(), "O'Brien's 矿");
  EXPECT_EQ(bySerial(kRegister, 1, "区域坐标").toString(), "1,0,garbage");  // the grid was not edited
  EXPECT_EQ(bySerial(kRegister, 2, "矿山名称").toString(), "旧名");
  EXPECT_EQ(bySerial(kRegister, 2, "备注").toString(), "旧");
  EXPECT_FALSE(saveEnabled(*w));
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 3)), "新名");  // read back
}

// The project is of type 1020 and its edits go to two tables: the KnTxT boxes to the register,
// KBTxT 4 to 保有储量 of the change table. A failure in the second must leave the first unwritten as
// well.
TEST_P(DC_ModifyTest, RefusedInputAndFailedSaveKeepTheEdits) {
  addRight(kRegister, 1, "C001", 1020);
  fillList(1, {1});
  const auto w = editor("1");
  forms::setBoxText(w->box("KnTxT", 49), "12万");
  w->click("SAVE");
  EXPECT_EQ(guard.messages.texts(), QStringList{"应输入数字型数据...投资额"});
  EXPECT_TRUE(saveEnabled(*w));
  guard.messages.shown.clear();

  // The change row cannot be written: nothing is, and the edits stay.
  forms::setBoxText(w->box("KnTxT", 49), "12");
  forms::setBoxText(w->box("KnTxT", 3), "新名");
  forms::setBoxText(w->box("KBTxT", 4), "80万吨");
  // Renaming the serial column makes the write to the change table fail, and the later renaming
  // back lets the same edits be saved without being typed again.
  ASSERT_TRUE(c().execute("alter table " + kChange + " rename column 申请序号 to 旧序号").ok);
  w->click("SAVE");
  // The clerk and the operation log both get the driver's message, not only that it failed.
  ASSERT_EQ(guard.messages.texts().size(), 1);
  const QString shown = guard.messages.texts().at(0);
  EXPECT_TRUE(shown.startsWith("保存项目信息失败...\n错误代码")) << shown.toStdString();
  // The compared text ends after a one-digit error code and its line break. A message with that
  // code and no driver text would have just this length, so the shown one has to be longer.
  EXPECT_GT(shown.size(), QString("保存项目信息失败...\n错误代码: 0\n").size()) << shown.toStdString();
  // The log is read from the temporary program folder, and its last line is taken because the
  // entry is appended.
  const QStringList logged = TextFile::readLines(folder.filePath("VOR.LOG")).lines;
  ASSERT_FALSE(logged.isEmpty());
  EXPECT_TRUE(logged.last().contains("保存项目信息失败...错误代码")) << logged.last().toStdString();
  EXPECT_EQ(bySerial(kRegister, 1, "矿山名称").toString(), "旧名");
  // The register row was to receive 12 in the same save, so the null shows that this part was not
  // kept.
  EXPECT_TRUE(bySerial(kRegister, 1, "投资额").isNull());
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 3)), "新名");
  EXPECT_TRUE(saveEnabled(*w));
  EXPECT_TRUE(w->modified());
  ASSERT_TRUE(c().execute("alter table " + kChange + " rename column 旧序号 to 申请序号").ok);
  guard.messages.shown.clear();
  w->click("SAVE");
  EXPECT_TRUE(guard.messages.shown.isEmpty());
  EXPECT_EQ(bySerial(kRegister, 1, "矿山名称").toString(), "新名");
  EXPECT_EQ(value(kChange, "保有储量", "许可证号='C001'", {}).toString(), "80万吨");
}

// The boxes are checked by their numbers, not in the order of the page: 受理日期 (box 9) stands below
// 所在行政区 (box 14) on the page and is named first.
TEST_P(DC_ModifyTest, OfTwoWrongBoxesTheLowerNumberIsNamed) {
  addRight(kRegister, 1, "C001", 1010);
  fillList(1, {1});
  const auto w = editor("1");
  // 3000/1/2 has the form of a date, and it is refused for its value. Once a date in range
  // replaces it, the second save gets as far as box 14.
  forms::setBoxText(w->box("KnTxT", 9), "3000/1/2");
  forms::setBoxText(w->box("KnTxT", 14), "x");
  w->click("SAVE");
  EXPECT_EQ(guard.messages.texts(), QStringList{"应输入日期型数据...受理日期"});
  guard.messages.shown.clear();
  forms::setBoxText(w->box("KnTxT", 9), "2024/1/2");
  w->click("SAVE");
  EXPECT_EQ(guard.messages.texts(), QStringList{"应输入数字型数据...所在行政区"});
}

// No drops the edit and moves on; Yes saves first and then moves. The answers are scripted before
// each click because the question is put during it.
TEST_P(DC_ModifyTest, LeavingAnEditedProjectAsksToSave) {
  addRight(kRegister, 1, "C001", 1010);
  addRight(kRegister, 2, "C002", 1010);
  fillList(1, {1, 2});
  const auto w = editor("1");
  forms::setBoxText(w->box("KnTxT", 3), "不存");
  guard.messages.answers = {ui::MsgAnswer::No};
  w->click("NEXT");
  EXPECT_EQ(guard.messages.texts(), QStringList{"是否保存数据？"});
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 0)), "2");
  EXPECT_EQ(bySerial(kRegister, 1, "矿山名称").toString(), "旧名");
  forms::setBoxText(w->box("KnTxT", 3), "要存");
  guard.messages.answers = {ui::MsgAnswer::Yes};
  w->click("PROV");
  EXPECT_EQ(bySerial(kRegister, 2, "矿山名称").toString(), "要存");
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 0)), "1");

  // Closing with an edit the check refuses keeps the window open; No closes it.
  forms::setBoxText(w->box("KnTxT", 49), "abc");
  guard.messages.shown.clear();
  guard.messages.answers = {ui::MsgAnswer::Yes};
  // Yes leads to a save, the save refuses abc for 投资额, and the refusal stops the closing. The two
  // messages therefore come in this order.
  w->click("EXIT");
  EXPECT_EQ(guard.messages.texts(), (QStringList{"是否保存数据？", "应输入数字型数据...投资额"}));
  EXPECT_TRUE(w->isVisible());
  guard.messages.answers = {ui::MsgAnswer::No};
  w->click("EXIT");
  // No skips the save and with it the check of the input, so the wrong value no longer holds the
  // window open.
  EXPECT_FALSE(w->isVisible());
}

TEST_P(DC_ModifyTest, TheCheckResultFillsTheErrorListAndColoursCaptions) {
  addRight(kRegister, 1, "C001", 1010);
  // The empty mine name gives the check at least one error to report, so the error list below
  // cannot be empty.
  ASSERT_TRUE(c().execute("update 采矿申请登记 set 矿山名称=null").ok);
  fillList(1, {1});
  const auto w = editor("1", true);
  ASSERT_GT(w->errorList()->count(), 0);
  int coloured = 0;
  // Captions are black by default, so another text colour marks a field named by an error.
  for (QLabel* label : w->captionLabels())
    if (label->palette().color(QPalette::WindowText) != Qt::black) ++coloured;
  EXPECT_GT(coloured, 0);
  // Selecting an entry of the error list is what fills the two detail boxes.
  w->errorList()->setCurrentRow(0);
  EXPECT_FALSE(w->errorDetail(0)->toPlainText().isEmpty());
  EXPECT_FALSE(w->errorDetail(1)->toPlainText().isEmpty());
}

TEST_P(DC_ModifyTest, ArchivingAnExpiredProjectDropsItFromBothLists) {
  // Both rights ended in 2001, so the expiry command is enabled on whatever day the test runs.
  addRight(kRegister, 1, "C001", 1010, {"有效期止"}, {QDate(2001, 1, 1)});
  addRight(kRegister, 2, "C002", 1010, {"有效期止"}, {QDate(2001, 1, 1)});
  fillList(1, {1, 2});
  const auto w = editor("1");
  ASSERT_TRUE(w->cleanUp()->FrameGL[3]->isEnabled());
  w->cleanUp()->expiryCommand->click();
  EXPECT_EQ(guard.messages.texts(), (QStringList{"确实要将当前项目转入档案吗?", "修改成功..."}));
  EXPECT_EQ(count(kRegister), 1);
  EXPECT_EQ(count(kArchive), 1);
  // The archived project has to leave the check list and the editor's own round together. The
  // editor then shows the remaining project, serial 2.
  EXPECT_EQ(list.rowCount(), 1);
  EXPECT_EQ(w->projects().count(), 1);
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 0)), "2");
}

TEST_P(DC_ModifyTest, TheCheckListOpensTheEditorOnTickedRowsOnly) {
  state.gUnitCode = "110100";
  addRight(kRegister, 1, "1101000110001", 1010);
  // The start value differs from an empty serial, so the test can tell that the editor was not
  // opened from its being opened without a start project.
  QString opened = "none";
  checks::DC_Test::Services listServices;
  listServices.openEditor = [&opened](checks::DC_Test&, const QString& serial) { opened = serial; };
  checks::DC_Test window(state, checks, listServices);
  window.open();
  ASSERT_EQ(window.list().rowCount(), 1);
  ASSERT_TRUE(window.toolAction("DATAMOD")->isEnabled());
  window.toolAction("DATAMOD")->trigger();
  EXPECT_EQ(guard.messages.texts(), QStringList{"请首先选择要检查和修改的项目..."});
  EXPECT_EQ(opened, "none");
  // Ticking does not make the row current. The command now opens the editor, but hands over an
  // empty serial.
  window.list().setTicked(0, true);
  window.toolAction("DATAMOD")->trigger();
  EXPECT_EQ(opened, "");  // the current row is not ticked
}

TEST_P(DC_ModifyTest, PrintsTheFormAndTheSketchPagesAsTheyLie) {
  addRight(kRegister, 1, "C001", 1010, {"申请人", "区域坐标"},
           {"甲矿业公司", "1,4,1,116.2000,39.5600,2,116.2200,39.5600,3,116.2200,39.5500,4,116.2000,39.5500,0,0,,1,"});
  fillList(1, {1});
  const auto w = editor("1");
  QTemporaryDir pdfDir;
  // With MRR_DUMP set, the folder outlives the test and the path of each PDF is written out, so
  // the pages can be looked at.
  if (qEnvironmentVariableIsSet("MRR_DUMP")) pdfDir.setAutoRemove(false);
  for (const char* key : {"BASE", "AREA"}) {
    printing::ProgramPrinter printer(std::make_unique<printing::FixedPrinterCatalog>(
        QList<printing::PrinterInfo>{{"PDF", "PDF", "本机"}}, QStringLiteral("PDF")));
    // Each page gets its own printer and file, so the text and the page count read back belong to
    // that page alone.
    const QString pdf = pdfDir.filePath(QString::fromLatin1(key) + ".pdf");
    printer.setPdfOutput(pdf);
    w->setPrinter(&printer);
    guard.messages.shown.clear();
    w->toolAction(key)->trigger();
    EXPECT_EQ(guard.messages.texts(), QStringList{"输出完毕!"}) << key;
    const auto [text, pages] = pdfTextAndPages(pdf);
    if (qEnvironmentVariableIsSet("MRR_DUMP")) qDebug().noquote() << pdf;
    EXPECT_EQ(pages, 1) << key;
    if (QString(key) == "BASE") {
      EXPECT_TRUE(text.contains("甲矿业公司"));
      EXPECT_TRUE(text.contains("矿山名称"));
      EXPECT_TRUE(text.contains("旧名"));
    } else {
      EXPECT_TRUE(text.contains("开采深度"));
    }
  }
  // No system printer: the page goes to the PDF printer; a job without a file prints nothing and
  // reports no success.
  PdfPrinterJobs jobs(pdfDir.path());
  // From here on the jobs helper supplies the file for each print and records the proposed names,
  // in place of the fixed output path used above.
  w->setPrinter(&jobs.printer);
  guard.messages.shown.clear();
  w->toolAction("BASE")->trigger();
  EXPECT_EQ(guard.messages.texts(), QStringList{"输出完毕!"});
  EXPECT_TRUE(pdfTextJoined(jobs.lastFile()).contains("甲矿业公司"));
  // The PDF's file is proposed under the page's name.
  w->toolAction("AREA")->trigger();
  ASSERT_EQ(jobs.proposed.size(), 2);
  EXPECT_EQ(QFileInfo(jobs.proposed[0]).fileName(), QStringLiteral("基本数据项.pdf"));
  EXPECT_EQ(QFileInfo(jobs.proposed[1]).fileName(), QStringLiteral("区域简图.pdf"));
  guard.messages.shown.clear();
  jobs.cancelNext = true;
  guard.messages.shown.clear();
  w->toolAction("BASE")->trigger();
  EXPECT_TRUE(guard.messages.shown.isEmpty());
  // The BASE and AREA prints before made two files; the cancelled one adds none and shows no
  // message.
  EXPECT_EQ(jobs.files.size(), 2);
}

// In a large window the sheet grows so that a telephone number shows whole; the paper still takes
// the sheet as designed, the same as from a window too small to grow it.
TEST_P(DC_ModifyTest, TheSheetGrowsOnScreenAndPrintsAsDesigned) {
  addRight(kRegister, 1, "C001", 1010, {"申请人", "电话"}, {"甲矿业公司", "0311-87654321"});
  fillList(1, {1});
  const auto w = editor("1");
  auto* phone = qobject_cast<QLineEdit*>(w->box("KnTxT", 5));
  ASSERT_NE(phone, nullptr);
  EXPECT_GT(w->sheet(0)->stretchAcross(), 1.5);
  // Four pixels are added to the width of the text, so the number has some room inside the box and
  // is not cut off at its edge.
  EXPECT_GT(phone->width(), phone->fontMetrics().horizontalAdvance(phone->text()) + 4);

  QTemporaryDir pdfDir;
  const auto printed = [&](const QString& name) {
    printing::ProgramPrinter printer(std::make_unique<printing::FixedPrinterCatalog>(
        QList<printing::PrinterInfo>{{"PDF", "PDF", "本机"}}, QStringLiteral("PDF")));
    const QString pdf = pdfDir.filePath(name);
    printer.setPdfOutput(pdf);
    w->setPrinter(&printer);
    w->toolAction("BASE")->trigger();
    // The printer is a local of this lambda, so the window has to let go of it before it is
    // destroyed.
    w->setPrinter(nullptr);
    return pdfTextAndPages(pdf).first;
  };
  const double across = w->sheet(0)->stretchAcross();
  const QString grown = printed(QStringLiteral("grown.pdf"));
  EXPECT_EQ(w->sheet(0)->stretchAcross(), across);  // the screen keeps its sheet
  w->resize(w->minimumSize());
  // The resize reaches the sheet through the event loop; without this the factor could still be
  // that of the large window.
  QCoreApplication::processEvents();
  EXPECT_EQ(w->sheet(0)->stretchAcross(), 1);
  EXPECT_EQ(printed(QStringLiteral("designed.pdf")), grown);
  EXPECT_TRUE(grown.contains("0311-87654321"));
}

// The extent spans both blocks: the smallest longitude is 117.0500, thus 117°05′, and the largest
// 117.0900, thus 117°09′. The stored extents are decimal degrees, where 117°09′ is 117.15. Serial
// 1 is stored right; serial 2 has 118.0 as its eastern end.
TEST_P(DC_ModifyTest, RecalculatingTheExtentReadsTheStoredCornersOnce) {
  // Two blocks in packed degrees: 117°05′-117°07′ and 117°08′-117°09′ east, 40°04′-40°05′ north.
  const QString area =
      "2,4,1,117.0500,40.0400,2,117.0700,40.0400,3,117.0700,40.0500,4,117.0500,40.0500,0,0,,1,"
      "4,1,117.0800,40.0400,2,117.0900,40.0400,3,117.0900,40.0500,4,117.0800,40.0500,0,0,,1,";
  addRight(kRegister, 1, "C001", 1010, {"区域坐标", "东经起", "东经止", "北纬起", "北纬止"},
           {area, 117.0 + 5 / 60.0, 117.15, 40.0 + 4 / 60.0, 40.0 + 5 / 60.0});
  addRight(kRegister, 2, "C002", 1010, {"区域坐标", "东经起", "东经止", "北纬起", "北纬止"},
           {area, 117.0 + 5 / 60.0, 118.0, 40.0 + 4 / 60.0, 40.0 + 5 / 60.0});
  fillList(1, {1, 2});
  const auto w = editor("1", true);
  auto* recalculate = w->findChild<QPushButton*>("KnCmd_4");
  ASSERT_NE(recalculate, nullptr);
  // No error of the project names the extent: the button is not offered.
  EXPECT_TRUE(recalculate->isHidden());
  EXPECT_FALSE(recalculate->isEnabled());
  const auto extent = [&w] {
    QStringList texts;
    // Boxes 43 to 46 hold 东经起, 东经止, 北纬起 and 北纬止, in the order of the expected list.
    for (int i = 43; i <= 46; ++i) texts << forms::boxText(w->box("KnTxT", i));
    return texts;
  };
  const QStringList right{"117°05′00″", "117°09′00″", "40°04′00″", "40°05′00″"};
  EXPECT_EQ(extent(), right);

  // As an error of the extent would offer it: a right extent stays as it is and unedited.
  recalculate->setEnabled(true);
  recalculate->click();
  EXPECT_EQ(extent(), right);
  // The recalculated extent equals the shown one, and writing it back must not count as an edit.
  EXPECT_FALSE(w->modified());
  EXPECT_FALSE(saveEnabled(*w));

  // A wrong stored extent is put right from the stored coordinates, as an edit to save.
  w->click("NEXT");
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 44)), "118°00′00″");
  recalculate->setEnabled(true);
  recalculate->click();
  EXPECT_EQ(extent(), right);
  EXPECT_TRUE(w->modified());
  EXPECT_TRUE(saveEnabled(*w));
}

TEST_P(DC_ModifyTest, RecalculationIsOfferedOnlyForAnErrorOfTheExtent) {
  // The shipped catalogue names no error after the extent: let the empty mine name stand for one.
  for (ErrDesc& entry : checks.gErrCatalog)
    if (entry.code == "0501") entry.field = QStringLiteral("四至坐标");
  addRight(kRegister, 1, "C001", 1010);
  addRight(kRegister, 2, "C002", 1010);
  ASSERT_TRUE(c().execute("update 采矿申请登记 set 矿山名称=null where 申请序号=1").ok);
  fillList(1, {1, 2});
  const auto w = editor("1", true);
  auto* recalculate = w->findChild<QPushButton*>("KnCmd_4");
  ASSERT_NE(recalculate, nullptr);
  EXPECT_FALSE(recalculate->isHidden());
  EXPECT_TRUE(recalculate->isEnabled());
  // The next project has no such error: the button goes again.
  w->click("NEXT");
  EXPECT_TRUE(recalculate->isHidden());
  EXPECT_FALSE(recalculate->isEnabled());
}

TEST_P(DC_ModifyTest, TheMineralTreeAndTheNameSearchFillTheMineralCombo) {
  for (const auto& [code, name] : {std::pair{1, "能源矿产"}, {2, "金属矿产"}, {3, "水气矿产"}})
    ASSERT_TRUE(c().insertRow("矿类词表", {"代码", "矿类名称"}, {code, name}).ok);
  const struct {
    int category, code;
    const char* name;
    QVariant unit;
  } minerals[] = {{1, 10100, "煤", "万吨/年"},
                  {2, 20100, "铁矿", QVariant()},
                  {2, 20100, "铁矿", QVariant()},
                  {2, 20200, "锰矿", "吨"}};
  for (const auto& m : minerals) {
    ASSERT_TRUE(c().insertRow("矿产代码词表", {"矿类", "矿产代码", "矿产名称", "设计规模"},
                              {m.category, m.code, m.name, m.unit})
                    .ok);
    // The cached names are padded with blanks to 20 characters, yet the combo has to show 10100 煤
    // without trailing blanks.
    state.gMineralCache.push_back({m.category, m.code, QString(m.name).leftJustified(20)});
  }
  // The entry removed is 锰矿, the last one pushed. It remains in the table and so in the tree, and
  // a name search that finds nothing proves that the table was not asked.
  state.gMineralCache.pop_back();  // the search reads the cache only, not the table
  addRight(kRegister, 1, "C001", 1010);
  fillList(1, {1});
  const auto w = editor("");
  auto* combo = static_cast<QComboBox*>(w->box("KnCOM", 0));
  auto* tree = w->findChild<QTreeWidget*>("TreeView2");
  auto* names = w->findChild<QListWidget*>("List1");
  ASSERT_TRUE(tree && names);
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  // Class 2 has three rows in the table, two of them with code 20100, which leaves two nodes:
  // 20100 and 20200.
  EXPECT_EQ(tree->topLevelItem(1)->childCount(), 2);  // the repeated code once
  EXPECT_EQ(tree->topLevelItem(2)->childCount(), 0);
  EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "20100 铁矿");
  // Captions are found by their tooltip, because the text of the unit labels is the very thing
  // that changes.
  const auto label = [&](const char* tip) {
    for (QLabel* l : w->captionLabels())
      if (l->toolTip() == tip) return l->text();
    return QStringLiteral("?");
  };
  // The arrow opens the tree; a class node changes nothing, a mineral node fills the combo and the units.
  QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 5, combo->height() / 2));
  EXPECT_TRUE(tree->isVisible());
  emit tree->itemClicked(tree->topLevelItem(2), 0);
  EXPECT_FALSE(saveEnabled(*w));
  // The unit 万吨/年 goes to the scale caption as stored, and the reserves caption takes it without
  // the part from the slash on: 万吨.
  emit tree->itemClicked(tree->topLevelItem(0)->child(0), 0);
  EXPECT_EQ(combo->currentText(), "10100 煤");
  EXPECT_EQ(combo->count(), 1);
  EXPECT_EQ(label("设计规模单位"), "万吨/年");
  EXPECT_EQ(label("勘查许可证号"), "万吨");
  EXPECT_TRUE(saveEnabled(*w));
  emit tree->itemClicked(tree->topLevelItem(1)->child(0), 0);  // no unit: the reserves unit stays
  EXPECT_EQ(label("设计规模单位"), "");
  EXPECT_EQ(label("勘查许可证号"), "万吨");
  tree->setCurrentItem(tree->topLevelItem(1)->child(0));
  // A single click chooses and leaves the tree open; the double click chooses and closes it.
  emit tree->itemDoubleClicked(tree->topLevelItem(1)->child(0), 0);
  EXPECT_FALSE(tree->isVisible());
  EXPECT_EQ(combo->currentText(), "20100 铁矿");
  // A typed part of a name: the first match at once, the list open; a code hides it.
  const auto type = [&](const QString& text) {
    combo->lineEdit()->setText(text);
    // QLineEdit does not emit textEdited for setText, so the signal is sent by hand as typing
    // would send it.
    emit combo->lineEdit()->textEdited(text);
  };
  type("煤");
  EXPECT_TRUE(names->isVisible());
  EXPECT_EQ(names->count(), 1);
  EXPECT_EQ(combo->currentText(), "10100 煤");
  type("锰");  // in the table but not in the cache: an empty list, left open
  EXPECT_EQ(names->count(), 0);
  EXPECT_TRUE(names->isVisible());
  type("20200");
  EXPECT_FALSE(names->isVisible());
}

// The stored row is the source of the refill. Index 0 enables the permit and the prices, 1 and 2
// the prices alone, and 3 locks them and empties the texts, with 0 for the price.
TEST_P(DC_ModifyTest, TheWayOfAcquisitionEnablesAndRefillsThePriceFields) {
  addRight(kRegister, 1, "C001", 1010, {"采矿权取得方式", "价款处置", "应缴纳采矿权价款", "勘查许可证号"},
           {"无偿", "折股", 120.5, "T001"});
  fillList(1, {1});
  const auto w = editor("");
  auto* way = static_cast<QComboBox*>(w->box("KnCOM", 7));
  QWidget* permit = w->box("KnTxT", 50);
  QWidget* price = w->box("KnTxT", 51);
  auto* disposal = static_cast<QComboBox*>(w->box("KnCOM", 8));
  EXPECT_EQ(way->currentText(), "无偿");  // shown: the stored way locks the fields
  EXPECT_FALSE(permit->isEnabled() || price->isEnabled() || disposal->isEnabled());
  const struct {
    int index;
    bool permitOn, pricesOn;
    const char *permitText, *priceText, *disposalText;
  } cases[] = {{0, true, true, "T001", "120.5", "折股"},
               {1, false, true, "", "120.5", "折股"},
               {2, false, true, "", "120.5", "折股"},
               {3, false, false, "", "0", ""}};
  for (const auto& k : cases) {
    // The typed text must not survive: the permit box has to show T001 from the stored row where
    // it is enabled, and nothing where it is locked.
    forms::setBoxText(permit, "typed");
    way->setCurrentIndex(k.index);
    EXPECT_EQ(permit->isEnabled(), k.permitOn) << k.index;
    EXPECT_EQ(price->isEnabled(), k.pricesOn) << k.index;
    EXPECT_EQ(disposal->isEnabled(), k.pricesOn) << k.index;
    EXPECT_EQ(forms::boxText(permit), k.permitText) << k.index;
    EXPECT_EQ(forms::boxText(price), k.priceText) << k.index;
    EXPECT_EQ(disposal->currentText(), k.disposalText) << k.index;
    EXPECT_TRUE(saveEnabled(*w));
  }
  // No stored row for the licence: the enabled fields stay empty.
  ASSERT_TRUE(c().execute("update 采矿申请登记 set 许可证号='C999'").ok);
  way->setCurrentIndex(1);
  EXPECT_TRUE(price->isEnabled());
  EXPECT_EQ(forms::boxText(price), "0");
  EXPECT_EQ(disposal->currentIndex(), -1);
}

TEST_P(DC_ModifyTest, ReadingACoordinateFileFillsTheGridAsAnEdit) {
  addRight(kRegister, 1, "C001", 1010);
  fillList(1, {1});
  const auto w = editor("");
  const QString good = folder.path() + "/area.txt";
  const QString bad = folder.path() + "/bad.txt";
  // The line break falls between the second and third corner, so the reader has to join the lines
  // before it splits the text at the commas.
  ASSERT_TRUE(TextFile::writeLines(good, {"1,4,1,116.2000,39.5600,2,116.2200,39.5600,",
                                          "3,116.2200,39.5500,"
                                          "4,116.2000,39.5500,850,600,北矿体,1,"})
                  .ok());
  ASSERT_TRUE(TextFile::writeLines(bad, {"no coordinates"}).ok());
  // A file without coordinates and a file that does not exist are treated alike: one message each,
  // an empty grid and no edit.
  for (const QString& path : {bad, folder.path() + "/missing.txt"}) {
    EXPECT_FALSE(w->readCoordFile(path));
    EXPECT_EQ(w->grid()->DataRows(), 0);
    EXPECT_FALSE(saveEnabled(*w));
  }
  EXPECT_EQ(guard.messages.shown.size(), 2);
  EXPECT_TRUE(w->readCoordFile(good));
  // The file holds one block of four corners, and the grid uses one row more than that, which
  // makes five.
  EXPECT_EQ(w->grid()->DataRows(), 5);
  EXPECT_TRUE(saveEnabled(*w));
  EXPECT_EQ(w->grid()->formatIndex(), 1);
  w->click("SAVE");
  // The saved text is the two lines of the file joined, so depths, the block name and the trailing
  // comma pass through the grid unchanged.
  EXPECT_EQ(bySerial(kRegister, 1, "区域坐标").toString(),
            "1,4,1,116.2000,39.5600,2,116.2200,39.5600,3,116.2200,39.5500,4,116.2000,39.5500,850,600,北矿体,1,");
}

TEST_P(DC_ModifyTest, TrackHandsTheShownRecordToTheHistoryUnlessItIsANewRegisteredRight) {
  addRight(kRegister, 1, "C001", 1010);
  addRight(kRegister, 2, "C002", 1030);
  fillList(1, {1, 2});
  QStringList opened;
  // The service is set before the editor is built. It notes its arguments as licence/serial/kind,
  // so the second project gives C002/2/1.
  services.openHistory = [&opened](QWidget*, const QString& licence, const QString& serial, int kind) {
    opened << licence + u'/' + serial + u'/' + QString::number(kind);
  };
  ScriptedMessages::Guard messages;
  const auto w = editor("1");
  EXPECT_TRUE(w->toolAction("Track")->isEnabled());
  w->click("Track");
  EXPECT_EQ(messages.messages.texts(), QStringList{"新立登记项目,无需执行追溯操作..."});
  w->click("NEXT");
  w->click("Track");
  // The list has a single entry, which also shows that Track on the new right of type 1010 opened
  // no history.
  EXPECT_EQ(opened, QStringList{"C002/2/1"});
}

TEST_P(DC_ModifyTest, TheErrorPanelKeepsItsBoundsInTwips) {
  addRight(kRegister, 1, "C001", 1010);
  fillList(1, {1});
  const auto w = editor("1");
  QCoreApplication::processEvents();
  auto* splitter = w->findChild<QSplitter*>("TEMPPIC");
  auto* panel = w->findChild<QSplitter*>("PIC3");
  ASSERT_TRUE(splitter && panel);
  // An inch has 1440 twips, so at 96 dpi a pixel is 15 twips. The tolerances below are one or two
  // pixels in this unit, because the sizes are rounded to whole pixels.
  const double twips = 1440.0 / w->logicalDpiY();
  const int inner = int(panel->height() * twips);
  // The first layout gives the list half of the panel.
  EXPECT_NEAR(w->errorListHeight(), inner / 2, 2 * twips);
  // A width of 5000 is cut to the upper bound of 3000.
  w->setErrorPanelWidth(5000);
  EXPECT_NEAR(w->errorPanelWidth(), 3000, twips);
  // Drops of the bar: at the panel's left edge 20 wide, far right 3000 wide.
  const auto drop = [](QSplitter* s, QPoint to) {
    QSplitterHandle* handle = s->handle(1);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
  };
  drop(splitter, QPoint(-2000, 1));
  EXPECT_NEAR(w->errorPanelWidth(), 20, twips);
  drop(splitter, QPoint(2000, 1));
  EXPECT_NEAR(w->errorPanelWidth(), 3000, twips);
  // Drops of the list divider: near the list's top it keeps 1500, near the foot the panel less 2500.
  const int listTop = w->findChild<QListWidget*>("REG_LIST")->mapTo(panel, QPoint()).y();
  // The point is counted from the divider, so its own position is subtracted. The drop lands 10
  // pixels below the top of the list, far less than the 1500 twips the list keeps.
  drop(panel, QPoint(1, listTop - panel->handle(1)->y() + 10));
  EXPECT_NEAR(w->errorListHeight(), 1500, 2 * twips);
  // The details keep 2500, or more where their captions and one-line boxes need more in this font.
  const int details = std::max(2500, int(panel->widget(1)->minimumHeight() * twips) + 330 + 80);
  drop(panel, QPoint(1, panel->height()));
  EXPECT_NEAR(w->errorListHeight(), inner - details, 2 * twips);
  // A smaller window keeps the list clear of the panel's foot.
  w->resize(w->width(), w->minimumHeight());
  QCoreApplication::processEvents();
  // The list was at its upper bound before, so the lower window has to push it down to the new
  // one.
  EXPECT_LE(w->errorListHeight(), int(panel->height() * twips) - details + 2 * twips);
  EXPECT_EQ(w->minimumSize(), QSize(ui::twipsToPixels(10000, w.get()), ui::twipsToPixels(10000, w.get())));
}

// The picked licence C009 belongs to another row of the register, and its two validity dates come
// along into boxes 1 and 2 of the former licence.
TEST_P(DC_ModifyTest, FetchingAFormerLicenceFillsItWithItsValidity) {
  addRight(kRegister, 1, "C001", 1020);
  addRight(kRegister, 2, "C009", 1010, {"有效期起", "有效期止"}, {"2001/02/03", "2011/02/03"});
  ASSERT_TRUE(c().insertRow(kChange, {"申请序号", "许可证号"}, {1, "C001"}).ok);
  fillList(1, {1});
  QString picked = "C009";
  services.pickProject = [&picked](QWidget*) { return picked; };
  const auto w = editor("1");
  auto* fetch = w->findChild<QPushButton*>("Command3");
  ASSERT_TRUE(fetch->isEnabled());
  fetch->click();
  EXPECT_EQ(forms::boxText(w->box("KBTxT", 0)), "C009");
  EXPECT_EQ(forms::boxText(w->box("KBTxT", 1)), "2001/02/03");
  EXPECT_EQ(forms::boxText(w->box("KBTxT", 2)), "2011/02/03");
  EXPECT_TRUE(saveEnabled(*w));
  // Nothing picked: nothing changes.
  picked.clear();
  fetch->click();
  EXPECT_EQ(forms::boxText(w->box("KBTxT", 0)), "C009");
}

// Each test of the suite runs on both engines and carries the engine's name in its own.
INSTANTIATE_TEST_SUITE_P(Engines, DC_ModifyTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

}  // namespace
