// The transfer screen in its window: four pages and its toolbar, 调库 filling the transferor's side
// from a registered or archived right and opening the viewer, a save that keeps the whole row, the
// save question that stores without the checks, and the withdrawal.

#include "tests/veltrane/shell/RegFixture.h"

#include "support/NextModal.h"
#include "support/PdfText.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "forms/frame/AppList.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/RegToolbar.h"
#include "forms/pickers/DistrictPicker.h"
#include "tests/support/TestConstants.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/documents/gwEdit.h"
#include "veltrane/printing/L_frmPreview.h"
#include "veltrane/registration/cession/CessionFields.h"
#include "veltrane/registration/cession/CessionRecord.h"
#include "veltrane/registration/cession/CessionScreen.h"
#include "veltrane/registration/finish/Finish.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/shell/wkFin.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

namespace cessionbox = registration::cessionbox;

// Adds transfer cases to the shared fixture. The tests drive the real screen through its list,
// boxes and commands, then read back the stored rows, the scripted messages and the log.
class CessionScreenTest : public RegFixture {
 protected:
  // Stores a pending transfer, 项目类型 60; a completed one has 1060. The map adds further columns to
  // the row.
  void addTransfer(qint32 serial, const QString& mine, const QVariantMap& more = {}) {
    addCase(schema::kTransferTable, serial, 60, mine, more);
  }
};

}  // namespace

TEST_F(CessionScreenTest, OpensOnFourPagesWithItsToolbar) {
  registration::CessionScreen* screen = openCase<registration::CessionScreen>();
  QStringList captions;
  EXPECT_EQ(tabKeys(screen, &captions), (QStringList{"First", "Second", "Area_Range", "Approval"}));
  EXPECT_EQ(captions, (QStringList{"第一页", "第二页", "矿区范围", "审批表"}));
  EXPECT_EQ(screen->windowTitle(), QStringLiteral("采矿权转让登记"));
  for (const char* key : {"ReadDisk", "OPEN", "SAVE", "Delete", "Print", "Map", "Find", "Exit", "Help"})
    EXPECT_TRUE(screen->toolbar()->button(QString::fromUtf8(key)) != nullptr) << key;
  // The transfer screen has no Check command, unlike the nine buttons above, so its absence is
  // part of the expected toolbar.
  EXPECT_TRUE(screen->toolbar()->button(QStringLiteral("Check")) == nullptr);
  EXPECT_TRUE(shell->openForms[forms::kCessionFlag]);
  // Opening the screen names the current operation in the shared state, and closeScreen() has to
  // clear it again, as the last line of the test checks.
  EXPECT_EQ(shell->regState().curOperation, QStringLiteral("转让"));
  registration::CessionControls& c = screen->controls();
  // A new application starts with the pattern of the notice number in its box instead of an empty
  // box.
  EXPECT_EQ(forms::boxText(c.p1DATA[cessionbox::kNoticeNo]), registration::kNoticeNumberDesign);
  EXPECT_EQ(c.Combo1[cessionbox::kDisputed]->count(), 2);
  EXPECT_FALSE(c.TreeView1->isVisible());
  screen->closeScreen();
  EXPECT_TRUE(shell->regState().curOperation.isEmpty());
}

TEST_F(CessionScreenTest, FetchingTheRightFillsTheTransferorsSideAndOpensTheViewer) {
  // The registered right that the fetch will find. It is a completed registration, type 1010, and
  // its licence number is the key of the search.
  addApplication(
      3, QStringLiteral("甲矿"), 1010,
      {{QStringLiteral("许可证号"), testworld::kScreenRight},
       {QStringLiteral("申请人"), QStringLiteral("华北矿业公司")},
       {QStringLiteral("项目档案号"), QStringLiteral("档001")},
       {QStringLiteral("有效期起"), QDate(2000, 1, 1)},
       {QStringLiteral("矿区面积"), 1.5},
       {QStringLiteral("采矿权使用费"), 1.5},
       {QStringLiteral("区域坐标"),
        QStringLiteral(
            "1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,1,")}});
  registration::CessionScreen* screen = openCase<registration::CessionScreen>();
  registration::CessionControls& c = screen->controls();
  // The former licence number must be in its box before Command3_Click(1), which looks the right
  // up by it.
  forms::setBoxText(c.p1DATA[cessionbox::kFormerLicence], testworld::kScreenRight);
  messages.shown.clear();
  screen->Command3_Click(1);
  EXPECT_EQ(forms::boxText(c.p1DATA[cessionbox::kTransferor]), QStringLiteral("华北矿业公司"));
  EXPECT_EQ(forms::boxText(c.p1DATA[cessionbox::kMineNameBox]), QStringLiteral("甲矿"));
  // The authority is not among the values given to the row above, yet the fetch fills it in with
  // code and name.
  EXPECT_EQ(forms::boxText(c.p1DATA[cessionbox::kFormerAuthority]), QStringLiteral("420000 湖北省"));
  EXPECT_EQ(forms::boxText(c.p1DATA[cessionbox::kFormerValidFrom]), QStringLiteral("2000年1月1日"));
  // The same stored number 1.5 is shown in two ways: the area with four decimals and the fee with
  // two.
  EXPECT_EQ(forms::boxText(c.p1DATA[cessionbox::kArea]), QStringLiteral("1.5000"));
  EXPECT_EQ(forms::boxText(c.bgDATA[cessionbox::kRangeUseFee]), QStringLiteral("1.50"));
  EXPECT_FALSE(c.grid->ZB_String().isEmpty());
  // The fetched start date is locked against typing, since it belongs to the former licence.
  EXPECT_FALSE(c.p1DATA[cessionbox::kFormerValidFrom]->isEnabled());
  // The archive number is read from the screen's record and not from a box. The saved row is
  // checked for it below, so the record has to carry it through the save.
  EXPECT_EQ(screen->record().archiveNo(), QStringLiteral("档001"));
  EXPECT_TRUE(screen->isModified());
  EXPECT_EQ(messages.texts().value(0),
            QStringLiteral("请检查许可证【") + testworld::kScreenRight + QStringLiteral("】的使用费缴纳情况。"));
  // The viewer is the register window, which the fetch opens in the same area beside the transfer
  // screen.
  EXPECT_TRUE(registration::findRegister(shell->area) != nullptr);

  // Saved, the whole row is stored with the fetched values.
  screen->runCommand(QStringLiteral("SAVE"));
  EXPECT_FALSE(screen->isModified());
  // The transfer table was empty, so the new case is stored under serial 1.
  const db::Record row = caseRow(schema::kTransferTable, 1);
  EXPECT_EQ(FieldText(row, "转让申请人"), QStringLiteral("华北矿业公司"));
  EXPECT_EQ(FieldText(row, "项目档案号"), QStringLiteral("档001"));
  // Stored as a date, although the box shows it as the text 2000年1月1日.
  EXPECT_EQ(row.date("原有效期起"), QDate(2000, 1, 1));
  EXPECT_EQ(row.number("项目类型"), 60);

  // A licence found nowhere is said so and changes nothing.
  forms::setBoxText(c.p1DATA[cessionbox::kFormerLicence], QStringLiteral("4200000119999"));
  // Earlier messages are dropped so that the comparison with a one-element list proves that the
  // refusal is the sole message.
  messages.shown.clear();
  screen->Command3_Click(1);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("许可证号4200000119999在登记库中不存在!")});
  EXPECT_EQ(forms::boxText(c.p1DATA[cessionbox::kTransferor]), QStringLiteral("华北矿业公司"));
}

TEST_F(CessionScreenTest, AnArchivedRightIsFoundToo) {
  // The right is put into the archive table alone, so the fetch can succeed only by looking there
  // as well as in the register.
  ASSERT_TRUE(conn.insertRow(schema::kArchiveTable,
                             {QStringLiteral("申请序号"), QStringLiteral("项目类型"), QStringLiteral("许可证号"),
                              QStringLiteral("申请人"), QStringLiteral("项目档案号")},
                             {7, 1010, testworld::kScreenRight, QStringLiteral("旧矿业公司"), QStringLiteral("档007")})
                  .ok);
  registration::CessionScreen* screen = openCase<registration::CessionScreen>();
  forms::setBoxText(screen->controls().p1DATA[cessionbox::kFormerLicence], testworld::kScreenRight);
  screen->Command3_Click(1);
  EXPECT_EQ(forms::boxText(screen->controls().p1DATA[cessionbox::kTransferor]), QStringLiteral("旧矿业公司"));
  EXPECT_EQ(screen->record().archiveNo(), QStringLiteral("档007"));
  // The fetch also makes the archived right the current project, under the serial 7 of its archive
  // row.
  EXPECT_EQ(shell->currentProject().sqxh, db::CaseSerial(7));
}

TEST_F(CessionScreenTest, TheSaveQuestionStoresTheEditsAndTheApprovalSheetCopiesTheNames) {
  addTransfer(1, QStringLiteral("甲矿"), {{QStringLiteral("转让申请人"), QStringLiteral("甲公司")}});
  addTransfer(2, QStringLiteral("乙矿"));
  registration::CessionScreen* screen = openCase<registration::CessionScreen>();
  registration::CessionControls& c = screen->controls();
  chooseEntry(screen, QStringLiteral("甲矿"));
  forms::setBoxText(c.p1DATA[cessionbox::kTransferee], QStringLiteral("受让公司"));
  EXPECT_TRUE(screen->isModified());
  // Turning to the approval page is what copies the two names from the first page. 受让公司 has not
  // been saved yet, so the copy must come from the box and not from the stored row.
  screen->selectTab(QStringLiteral("Approval"));
  EXPECT_EQ(forms::boxText(c.SPdata[cessionbox::kTransferorCopy]), QStringLiteral("甲公司"));
  EXPECT_EQ(forms::boxText(c.SPdata[cessionbox::kTransfereeCopy]), QStringLiteral("受让公司"));
  // Filling the copies must not reset the modified mark, or the question below would not be asked
  // and the edit would be lost.
  EXPECT_TRUE(screen->isModified());

  // The answer is queued beforehand, because choosing another entry with unsaved edits asks at
  // once whether to save.
  messages.answers = {ui::MsgAnswer::Yes};
  chooseEntry(screen, QStringLiteral("乙矿"));
  // The new transferee is in the row of 甲矿, the case being left, and not in that of 乙矿, the case
  // being opened.
  EXPECT_EQ(FieldText(caseRow(schema::kTransferTable, 1), "受让人"), QStringLiteral("受让公司"));
  // 乙矿 has no transferee, so an empty box shows that nothing from the previous case remained on
  // the screen.
  EXPECT_EQ(forms::boxText(c.p1DATA[cessionbox::kTransferee]), QString());
  EXPECT_FALSE(screen->isModified());
}

TEST_F(CessionScreenTest, RowsListedByOpenStayEditableAndSaveListsThemAgain) {
  addTransfer(1, QStringLiteral("甲矿"));
  addTransfer(2, QStringLiteral("乙矿"));
  // A completed transfer, which the list does not show until OPEN brings it in.
  addCase(schema::kTransferTable, 3, 1060, QStringLiteral("丙矿"));
  // Stands in for the selection dialog: it checks that the screen asks for the transfer table and
  // returns serials 1 and 3. 乙矿, serial 2, is left out so that the list shows whether the choice
  // was followed.
  shell->registry.pickRecords = [](QWidget*, const QString& table) {
    EXPECT_EQ(table, schema::kTransferTable);
    return forms::RecordSelection::bySerials({1, 3});
  };
  registration::CessionScreen* screen = openCase<registration::CessionScreen>();
  registration::CessionControls& c = screen->controls();
  screen->runCommand(QStringLiteral("OPEN"));
  const QStringList chosen{QStringLiteral("丙矿"), QStringLiteral("甲矿")};  // the list is sorted
  EXPECT_EQ(entries(screen->list()), chosen);
  EXPECT_FALSE(c.Command1[0]->isHidden());  // 编辑批复 stays
  EXPECT_TRUE(c.Command1[3]->isHidden());   // 办理完成 does not
  // Rows listed by OPEN cannot be withdrawn, although they can be edited and saved.
  EXPECT_FALSE(screen->toolbar()->button(QStringLiteral("Delete"))->isEnabled());

  chooseEntry(screen, QStringLiteral("丙矿"));
  forms::setBoxText(c.p1DATA[cessionbox::kTransferee], QStringLiteral("受让公司"));
  EXPECT_TRUE(screen->isModified());
  EXPECT_TRUE(screen->toolbar()->button(QStringLiteral("SAVE"))->isEnabled());
  screen->runCommand(QStringLiteral("SAVE"));
  EXPECT_FALSE(screen->isModified());
  // Saving must list the chosen rows again and not fall back to the pending cases, and it must
  // keep 丙矿 as the current entry.
  EXPECT_EQ(entries(screen->list()), chosen);
  EXPECT_EQ(screen->list()->currentItem()->text(), QStringLiteral("丙矿"));
  const db::Record row = caseRow(schema::kTransferTable, 3);
  EXPECT_EQ(FieldText(row, "受让人"), QStringLiteral("受让公司"));
  EXPECT_EQ(row.number("项目类型"), 1060);  // a completed transfer stays completed

  // Leaves the chosen rows and goes back to the normal list, where the completed 丙矿 no longer
  // appears.
  screen->returnButton()->click();
  EXPECT_EQ(screen->list()->count(), 3);  // the pending two and the new entry
}

TEST_F(CessionScreenTest, TheLetterAsTheEditorReturnedItIsWhatPrints) {
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("Pellucor.mdb")));
  addApplication(3, QStringLiteral("甲矿"), 1010, {{QStringLiteral("许可证号"), testworld::kScreenRight}});
  addTransfer(1, QStringLiteral("甲矿"),
              {{QStringLiteral("原许可证号"), testworld::kScreenRight},
               {QStringLiteral("转让申请人"), QStringLiteral("甲公司")},
               {QStringLiteral("受让人"), QStringLiteral("南方矿业")}});
  bool paperManual = false;
  // A fixed catalogue with one printer makes the test independent of the printers installed; the
  // output goes to a file whose text can be read.
  documents::PrintDesk desk{paperManual,
                            std::make_unique<printing::FixedPrinterCatalog>(
                                QList<printing::PrinterInfo>{{"PDF", "PDF", QString()}}, QStringLiteral("PDF"))};
  const QString pdf = folder.filePath(QStringLiteral("letter.pdf"));
  desk.printer().setPdfOutput(pdf);
  // The screen is constructed here instead of through openCase because it needs the function that
  // hands it this test's print desk.
  auto* screen = new registration::CessionScreen(*shell, [&desk] { return &desk; });
  showCase(screen);
  chooseEntry(screen, QStringLiteral("甲矿"));
  const auto printLetter = [&] {
    // The file of the previous print is removed first, so that finding one afterwards proves that
    // this call printed.
    QFile::remove(pdf);
    // The handler must be registered before the click, because the preview is modal and the click
    // does not return until it is closed. The handler prints and then closes it.
    onNextModal<report::L_frmPreview>([](report::L_frmPreview* preview) {
      preview->printCommand();
      preview->reject();
    });
    screen->Command1_Click(1);
    EXPECT_TRUE(QFile::exists(pdf)) << messages.texts().join('|').toStdString();
    return pdfTextJoined(pdf);
  };

  // 编辑批复: the body rewritten and the editor closed without storing it.
  onNextModal<documents::gwEdit>([](documents::gwEdit* editor) {
    editor->Text1()->setText(QStringLiteral("矿转字(2024)第9号"));
    editor->Text2()->setPlainText(QStringLiteral("南方矿业受让甲矿一事经复议同意"));
    // Closing with reject() leaves the letter unstored, but its text still has to reach the next
    // print.
    editor->reject();
  });
  screen->Command1_Click(0);
  QString text = printLetter();
  EXPECT_TRUE(text.contains(QStringLiteral("南方矿业受让甲矿一事经复议同意"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("矿转字(2024)第9号"))) << text.toStdString();
  // This phrase belongs to the letter composed from the row, so its absence shows that the edited
  // text replaced that letter instead of being added to it.
  EXPECT_FALSE(text.contains(QStringLiteral("现批复准予转让")));
  // The edited letter lives in the screen alone; no document row was written for it.
  EXPECT_EQ(rowCount(schema::kDocumentTable), 0);

  // Shown again from the list, the case prints the letter composed from its row.
  screen->list()->setCurrentRow(screen->list()->count() - 1);  // the new-application entry
  settle();
  chooseEntry(screen, QStringLiteral("甲矿"));
  text = printLetter();
  EXPECT_TRUE(text.contains(QStringLiteral("现批复准予转让"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("经复议同意")));
}

TEST_F(CessionScreenTest, AWithdrawalAsksNoPriceQuestionAndIsLogged) {
  // Both transfers name the same former licence, so the withdrawal has to pick its row by the case
  // and not by the licence.
  addTransfer(1, QStringLiteral("甲矿"), {{QStringLiteral("原许可证号"), testworld::kScreenRight}});
  addTransfer(2, QStringLiteral("乙矿"), {{QStringLiteral("原许可证号"), testworld::kScreenRight}});
  registration::CessionScreen* screen = openCase<registration::CessionScreen>();
  chooseEntry(screen, QStringLiteral("乙矿"));
  messages.shown.clear();
  messages.answers = {ui::MsgAnswer::Yes};
  screen->runCommand(QStringLiteral("Delete"));
  // The whole list is compared, so a further question, such as one about the price, would fail
  // here. The single queued Yes answers the one question expected.
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("确实要撤销\r\n    乙矿   ?")});
  // One of the two rows is left, so the withdrawal removed the row of the chosen case and spared
  // the other.
  EXPECT_EQ(rowCount(schema::kTransferTable), 1);
  ASSERT_FALSE(logLines().isEmpty());
  EXPECT_TRUE(logLines().last().endsWith(QStringLiteral("【乙矿】采矿转让申请被撤单!")));
}

TEST_F(CessionScreenTest, CompletionMarksOnlyTheApplicationCompleted) {
  // The right being transferred stays registered to 华北矿业公司. The end of the test reads this row
  // again to see whether completion touched it.
  addApplication(3, QStringLiteral("甲矿"), 1010,
                 {{QStringLiteral("许可证号"), testworld::kScreenRight},
                  {QStringLiteral("申请人"), QStringLiteral("华北矿业公司")}});
  addTransfer(1, QStringLiteral("甲矿"),
              {{QStringLiteral("原许可证号"), testworld::kScreenRight},
               {QStringLiteral("受让人"), QStringLiteral("南方矿业")},
               {QStringLiteral("受让人经济类型"), 901},
               {QStringLiteral("受理时间"), QDate::currentDate()}});
  // Gives the code 901, used as the transferee's economic type above, its entry in the glossary.
  ASSERT_TRUE(conn.insertRow(schema::kGlossaryTable,
                             {QStringLiteral("类别"), QStringLiteral("代码"), QStringLiteral("名称")},
                             {1, 901, QStringLiteral("测试类")})
                  .ok);
  registration::CessionScreen* screen = openCase<registration::CessionScreen>();
  registration::CessionControls& c = screen->controls();
  chooseEntry(screen, QStringLiteral("甲矿"));

  // Without the sign-off nothing is written.
  messages.shown.clear();
  // Index 3 is 办理完成. It is tried three times: without a sign-off, with one that is not yet saved,
  // and after saving. Just the last attempt may change the row.
  screen->Command1_Click(3);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("签发必须填写！")});
  EXPECT_EQ(caseRow(schema::kTransferTable, 1).number("项目类型"), 60);

  forms::setBoxText(c.SPdata[cessionbox::kIssuer], QStringLiteral("王五"));
  const QDate today = QDate::currentDate();
  // The date of issue is typed in three boxes. Today is used because the case was also accepted
  // today, so the issue does not fall before the acceptance.
  forms::setBoxText(c.SPdata[cessionbox::kIssueYear], QString::number(today.year()));
  forms::setBoxText(c.SPdata[cessionbox::kIssueMonth], QString::number(today.month()));
  forms::setBoxText(c.SPdata[cessionbox::kIssueDay], QString::number(today.day()));
  messages.shown.clear();
  screen->Command1_Click(3);
  // Completion works on the stored row, so edits that are not yet saved stop it, even though the
  // boxes are now filled in.
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请保存当前编辑内容后再操作!")});
  screen->runCommand(QStringLiteral("SAVE"));
  // The case is selected again after the save, so that completion acts on 甲矿 as it is now stored.
  chooseEntry(screen, QStringLiteral("甲矿"));
  messages.shown.clear();
  screen->Command1_Click(3);
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
  // Completion is recorded by adding 1000 to the type: 60 becomes 1060.
  EXPECT_EQ(caseRow(schema::kTransferTable, 1).number("项目类型"), 1060);
  // The register still names the transferor; completing the transfer does not write the transferee
  // into the licence's row.
  EXPECT_EQ(caseRow(QStringLiteral("采矿申请登记"), 3).text(QStringLiteral("申请人")), QStringLiteral("华北矿业公司"));
  ASSERT_FALSE(logLines().isEmpty());
  EXPECT_TRUE(logLines().last().endsWith(QStringLiteral("【甲矿】转让申请登记办理完成!")));
  // A completed case leaves the list of pending ones, so its name must not appear in any entry.
  for (int i = 0; i < screen->list()->count(); ++i) EXPECT_NE(screen->list()->item(i)->text(), QStringLiteral("甲矿"));
}

// After 办理完成 the transfer screen stays in front; no other case screen comes forward.
TEST_F(CessionScreenTest, AfterCompletionTheScreenStaysInFront) {
  addApplication(3, QStringLiteral("甲矿"), 1010,
                 {{QStringLiteral("许可证号"), testworld::kScreenRight},
                  {QStringLiteral("申请人"), QStringLiteral("华北矿业公司")}});
  addTransfer(1, QStringLiteral("甲矿"),
              {{QStringLiteral("原许可证号"), testworld::kScreenRight},
               {QStringLiteral("受让人"), QStringLiteral("南方矿业")},
               {QStringLiteral("受让人经济类型"), 901},
               {QStringLiteral("受理时间"), QDate::currentDate()},
               {QStringLiteral("签发"), QStringLiteral("王五")}});
  ASSERT_TRUE(conn.insertRow(schema::kGlossaryTable,
                             {QStringLiteral("类别"), QStringLiteral("代码"), QStringLiteral("名称")},
                             {1, 901, QStringLiteral("测试类")})
                  .ok);
  // The cancellation screen is opened first so that there is another case window that could come
  // forward once the transfer is completed.
  openCase<registration::Finish>();
  registration::CessionScreen* screen = openCase<registration::CessionScreen>();
  mainWindow->show();
  mainWindow->activateWindow();
  // Focus and activation are real only in an active window, so the test waits for that before it
  // relies on either.
  ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
  // Remembers the transfer screen's own subwindow, to be compared with the active one after
  // completion.
  QMdiSubWindow* own = shell->area->activeSubWindow();
  ASSERT_TRUE(own && own->widget() == screen);
  registration::CessionControls& c = screen->controls();
  chooseEntry(screen, QStringLiteral("甲矿"));
  const QDate today = QDate::currentDate();
  forms::setBoxText(c.SPdata[cessionbox::kIssuer], QStringLiteral("王五"));
  forms::setBoxText(c.SPdata[cessionbox::kIssueYear], QString::number(today.year()));
  forms::setBoxText(c.SPdata[cessionbox::kIssueMonth], QString::number(today.month()));
  forms::setBoxText(c.SPdata[cessionbox::kIssueDay], QString::number(today.day()));
  screen->runCommand(QStringLiteral("SAVE"));
  chooseEntry(screen, QStringLiteral("甲矿"));
  const QStringList keys = tabKeys(screen);
  // The button for completion is on the last page, the approval sheet, and has to be visible
  // before the mouse can click it.
  screen->selectTab(keys.last());
  settle();
  QPushButton* done = c.Command1[3];
  ASSERT_TRUE(done->isVisible());
  // The button gets the focus as it would for a user. Completion then takes the case off the
  // screen, and the focus has to find another place in the same window.
  done->setFocus();
  settle();
  messages.shown.clear();
  // The program's confirmation, answered 完成.
  shell->services().confirmFinish = [](QWidget* parent) {
    veltrane::wkFin box(parent);
    // The timer is started before exec(), which blocks until the box closes. With the box as its
    // receiver, the call is dropped if the box is already gone.
    QTimer::singleShot(50, &box, &QDialog::accept);
    return box.exec() == QDialog::Accepted;
  };
  QTest::mouseClick(done, Qt::LeftButton);
  settle();
  // Gives activations that arrive late the time to happen, so that a window coming forward after a
  // delay is noticed too.
  QTest::qWait(100);
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
  EXPECT_EQ(caseRow(schema::kTransferTable, 1).number("项目类型"), 1060);
  // The active subwindow must be the same object as before, not merely another window of the same
  // kind.
  EXPECT_EQ(shell->area->activeSubWindow(), own);
  EXPECT_TRUE(screen->isAncestorOf(mainWindow->focusWidget()));  // the box that takes the focus on activation
}
