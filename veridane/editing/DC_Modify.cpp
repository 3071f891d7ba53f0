/*
 * Runs the mining-right editor: it shows one record with its check errors on five pages and writes
 * back what was edited. showProject sets mRegKind and fills the pages in a fixed order, because
 * later steps read boxes that earlier ones filled. checkInput marks the widgets that differ from
 * mRecord, mRelatedRow and mTransferRow, and saveProject collects just the marked ones, so the
 * marking has to come first. The clean-up actions bypass this path: they write to the database at
 * once and then reload the project or drop it from the list.
 */
#include "veridane/editing/DC_Modify.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/Recordset.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/Glossary.h"
#include "common/core/helpers/StatFormats.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/BoxAccess.h"
#include "forms/pickers/DistrictPicker.h"
#include "veridane/checks/AreaStrCheck.h"
#include "veridane/checks/CheckHelpers.h"
#include "veridane/checks/CheckList.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/Check_Map.h"
#include "veridane/checks/ComboData.h"
#include "veridane/checks/RecordChecks.h"
#include "veridane/editing/AreaFlexGrid.h"
#include "veridane/editing/AreaSketchPage.h"
#include "veridane/editing/CleanUpActions.h"
#include "veridane/editing/CleanUpPage.h"
#include "veridane/editing/DuplicateLookups.h"
#include "veridane/editing/EditorFieldCheck.h"
#include "veridane/editing/EditorMarks.h"
#include "veridane/editing/EditorSheet.h"
#include "veridane/editing/ModifyMineralPicker.h"
#include "veridane/editing/ModifySheets.h"
#include "veridane/editing/ProjectSave.h"
#include "veridane/editing/SheetBoxes.h"
#include "veridane/shell/VeridaneState.h"
#include "veridane/shell/helpers/CodeTexts.h"
#include "veridane/shell/helpers/CoordTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace veridane::editing {

namespace {

// Family names as they stand in the array column of the field table; together with an index they
// address a box through box().
const QString kTxt = QStringLiteral("KnTxT");
const QString kCom = QStringLiteral("KnCOM");

// The four ticks share one stored text, so saveProject has to treat them as a set and not box by
// box.
bool isTick(const forms::FieldSpec& row) {
  return row.array == u"CheckChange";
}

}  // namespace

DC_Modify::DC_Modify(VeridaneState& state, CheckState& checks, Services& services, checks::CheckList& list,
                     LookupsFactory makeLookups, QWidget* parent)
    : RecordEditor(state, checks, services, list, std::move(makeLookups), parent) {
  setObjectName(QStringLiteral("DC_Modify"));
  setWindowTitle(QStringLiteral("数据编辑整理"));
  // The pages come first, since Init_Controls looks up combos that exist only after buildPages.
  buildPages();
  Init_Controls();
  // The first text of an entry is the key that printPage compares. The empty third entry matches
  // none of its branches.
  setPrintEntries({{QStringLiteral("BASE"), QStringLiteral("基本数据项(&B)")},
                   {QStringLiteral("OTHER"), QStringLiteral("其他数据项(&O)")},
                   {QString(), QString()},
                   {QStringLiteral("AREA"), QStringLiteral("区域简图(&A)")}});
  toolAction(QStringLiteral("Track"))->setEnabled(bool(mServices.openHistory));
}

void DC_Modify::traceProject() {
  if (!mServices.openHistory) return;
  // A registered right whose last registration is a new one has no history to trace.
  if (mRegKind == 1 && registerKind() == 1) {
    ui::information(this, QStringLiteral("新立登记项目,无需执行追溯操作..."));
    return;
  }
  // Turns the register kind into the number passed to the history: 1 for the register (2 - 1) and
  // 2 for the archive (2 - 0).
  mServices.openHistory(this, db::FieldText(mRecord, schema::kLicenceNo), db::FieldText(mRecord, schema::kCaseSerial),
                        2 - registerKind());
}

DC_Modify::~DC_Modify() = default;

// Worked out at each call, so the queries follow the register kind that is selected at that
// moment.
QString DC_Modify::table() const {
  return registerKind() == 1 ? schema::kRegisterTable : schema::kArchiveTable;
}

QString DC_Modify::kindText() const {
  return registerKind() == 1 ? QStringLiteral("登记矿权") : QStringLiteral("失效矿权");
}

// Creates the controls and their connections once, from the constructor; the data of a project
// arrives later through showProject.
void DC_Modify::buildPages() {
  setFields(std::make_unique<forms::FieldTable>(modifyFields(table())));
  mSheets[0] = new EditorSheet(modifyBaseSheet());
  mSheets[0]->setObjectName(QStringLiteral("KnPic_0"));
  placeSheet(mSheets[0], 1);
  addDistrictButton(mSheets[0], {7620, 520, 315, 285}, box(kTxt, 14));
  mSheets[1] = new EditorSheet(modifyOtherSheet());
  mSheets[1]->setObjectName(QStringLiteral("KnPic_1"));
  placeSheet(mSheets[1], 2);
  // The order is that of the digits in 变更类型: caption i belongs to the digit at position i.
  const char* changeCaptions[4] = {"矿山企业名称变更", "开采主矿种变更", "开采方式变更", "矿区范围变更"};
  for (int i = 0; i < 4; ++i)
    static_cast<QCheckBox*>(box(QStringLiteral("CheckChange"), i))->setText(QString::fromUtf8(changeCaptions[i]));
  mFetch = new QPushButton(QStringLiteral("调库"), mSheets[1]);
  mFetch->setObjectName(QStringLiteral("Command3"));
  // Waits for showRelated, which knows the kind of the project.
  mFetch->setEnabled(false);
  ui::placeInTwips(mFetch, 3590, 5220, 540, 300);
  connect(mFetch, &QPushButton::clicked, this, &DC_Modify::fetchFormerLicence);
  mCleanUp = new CleanUpPage;
  QWidget* coords = buildCoordsPage();
  AreaSketchPage* sketch = buildAreaPage(modifyAreaCaptions(), 4);
  mRecalculate = new QPushButton(QStringLiteral("重新计算"), sketch);
  mRecalculate->setObjectName(QStringLiteral("KnCmd_4"));
  ui::placeInTwips(mRecalculate, 6400, 860, 1100, 360);
  mRecalculate->hide();  // offered only for an error of the extent (showErrors)
  connect(mRecalculate, &QPushButton::clicked, this, &DC_Modify::recalculateExtent);

  addPage(QStringLiteral("DataP"), QStringLiteral("基本数据项"), mSheets[0]);
  addPage(QStringLiteral("DataO"), QStringLiteral("其他数据项"), mSheets[1]);
  addPage(QStringLiteral("UnitP"), QStringLiteral("关联数据项"), mCleanUp);
  addPage(QStringLiteral("AreaP"), QStringLiteral(" 区域简图 "), sketch);
  addPage(QStringLiteral("CoorP"), QStringLiteral(" 区域坐标 "), coords);

  connect(mCleanUp->duplicateCommand, &QPushButton::clicked, this, &DC_Modify::resolveDuplicate);
  connect(mCleanUp->expiryCommand, &QPushButton::clicked, this, &DC_Modify::archiveExpired);
  // textChanged also fires when the program sets the text, so archiveNoEdited has to tell filling
  // from typing.
  connect(mCleanUp->KnGTxT[1], &QLineEdit::textChanged, this, &DC_Modify::archiveNoEdited);
  connect(mCleanUp->archiveCommand, &QPushButton::clicked, this, &DC_Modify::changeArchiveNo);
  connect(mCleanUp->Command2, &QPushButton::clicked, this, &DC_Modify::deleteRelated);
  // The column is dropped, because a click anywhere in a row chooses its record.
  connect(mCleanUp->MSFlexGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { relatedClicked(row); });
}

void DC_Modify::Init_Controls() {
  // addItems on an empty combo selects the first item. Setting the index to -1 keeps the combo
  // blank until a project supplies a value.
  const auto fill = [this](int index, const QStringList& items) {
    auto* combo = static_cast<QComboBox*>(box(kCom, index));
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
  };
  fill(1, comboDicItems(mState, 5, false));
  fill(2, comboDicItems(mState, 6, false));
  fill(3, comboDicItems(mState, 1, false));
  fill(4, comboDicItems(mState, 4, false));
  fill(5, {QStringLiteral("万元"), QStringLiteral("万美元")});
  fill(6, {QStringLiteral("万元"), QStringLiteral("万美元")});
  // acquisitionChosen works with the positions of these items: 0 opens the exploration permit box,
  // 0 to 2 open the price and its disposal, and 3 (无偿) opens none of them. A new item has to
  // respect that.
  fill(7, {QStringLiteral("探矿权转采矿权"), QStringLiteral("竞争出让"), QStringLiteral("协议出让"),
           QStringLiteral("无偿")});
  fill(8, {QStringLiteral("一次性缴纳"), QStringLiteral("分期缴纳"), QStringLiteral("折股"),
           QStringLiteral("转增国家资本"), QStringLiteral("部分转增国家资本，部分一次性缴清")});
  auto* transfer = static_cast<QComboBox*>(box(QStringLiteral("KCCOM"), 0));
  transfer->addItems(comboDicItems(mState, 21, false));
  transfer->setCurrentIndex(-1);
  // The pop-ups open below 开采主矿种, flush with its right edge.
  mMineralPicker =
      new ModifyMineralPicker(mState.gMainConn.get(), mState.gMineralCache, static_cast<QComboBox*>(box(kCom, 0)),
                              QRectF(5430, 2330, 2535, 2040), QRectF(5430, 2330, 2535, 1680));
  connect(mMineralPicker, &ModifyMineralPicker::mineralPicked, this, &DC_Modify::mineralPicked);
  // These three depend on the way of acquisition and stay closed until acquisitionChosen opens
  // them.
  for (int i : {50, 51}) box(kTxt, i)->setEnabled(false);
  box(kCom, 8)->setEnabled(false);
  // Connected after the combos are filled, so that clear, addItems and the reset to -1 above do
  // not run the slot.
  connect(static_cast<QComboBox*>(box(kCom, 7)), &QComboBox::currentIndexChanged, this, &DC_Modify::acquisitionChosen);
}

// An empty licence, from a cancelled choice or a missing pick service, leaves the boxes untouched.
void DC_Modify::fetchFormerLicence() {
  const QString licence = mServices.pickProject ? mServices.pickProject(this) : QString();
  if (licence.isEmpty() || !mState.gMainConn) return;
  const QString related = QStringLiteral("KBTxT");
  // The licence is written before the lookup, so it stays in its box even when no row is found;
  // the two date boxes then keep their texts.
  forms::setBoxText(box(related, 0), licence);
  const auto rows = mState.gMainConn->query(
      QStringLiteral("select 有效期起, 有效期止 from %1 where 许可证号=?").arg(table()), {licence});
  if (!rows) ui::critical(this, db::errorText(rows.error()), QStringLiteral("错误"));
  if (rows.isEmpty()) return;
  forms::setBoxText(box(related, 1), db::FieldText(rows.at(0), schema::kValidFrom));
  forms::setBoxText(box(related, 2), db::FieldText(rows.at(0), schema::kValidTo));
}

void DC_Modify::closePopups() {
  if (mMineralPicker) mMineralPicker->hidePopups();
}

void DC_Modify::mineralPicked(const QString& text) {
  if (!mState.gMainConn) return;
  // Only the first five characters of the picked text serve as the key for the unit.
  const auto read = glossary::GetDesignScaleUnit(*mState.gMainConn, text.left(5));
  if (!read) ui::critical(this, db::errorText(read.error()), QStringLiteral("错误"));
  const QString& unit = *read;
  // The captions are found by tool tip, not by position. The length test below keeps a unit of
  // fewer than two characters from being cut.
  for (QLabel* label : captionLabels()) {
    if (label->toolTip() == u"设计规模单位") label->setText(unit);
    // The reserves unit is the design-scale unit without its time part ("万吨/年" gives "万吨").
    if (label->toolTip() == u"勘查许可证号" && unit.size() >= 2) label->setText(unit.chopped(2));
  }
}

// Closes and resets the three dependent boxes before it opens those that the chosen way needs, so
// nothing of the former choice remains. It runs on a user's choice and also when showCombos
// changes the index of the combo.
void DC_Modify::acquisitionChosen() {
  auto* permit = static_cast<QLineEdit*>(box(kTxt, 50));
  auto* price = static_cast<QLineEdit*>(box(kTxt, 51));
  auto* disposal = static_cast<QComboBox*>(box(kCom, 8));
  permit->clear();
  permit->setEnabled(false);
  price->setText(QStringLiteral("0"));
  price->setEnabled(false);
  disposal->setCurrentIndex(-1);
  disposal->setEnabled(false);
  const int way = static_cast<QComboBox*>(box(kCom, 7))->currentIndex();
  // No choice (-1) and 无偿 (3) end here, with the price at 0 and the three boxes closed.
  if (way < 0 || way > 2 || !mState.gMainConn) return;
  permit->setEnabled(way == 0);
  price->setEnabled(true);
  disposal->setEnabled(true);
  // The row is looked up by the licence in the box. When there is none, the opened boxes keep
  // their reset values for the user to fill.
  const auto rows = mState.gMainConn->query(QStringLiteral("select * from %1 where 许可证号=?").arg(table()),
                                            {forms::boxText(box(kTxt, 1))});
  if (!rows) ui::critical(this, db::errorText(rows.error()), QStringLiteral("错误"));
  if (rows.isEmpty()) return;
  const db::Record& row = rows.at(0);
  // The permit number belongs to the first way, a conversion from an exploration right, and stays
  // empty for the two others.
  if (way == 0) permit->setText(row.text(QStringLiteral("勘查许可证号")));
  checks::Set_Combo_Data(disposal, row.text(disposal->toolTip()));
  // A NULL price is shown as an empty box, which keeps it apart from a stored 0.
  price->setText(row.isNull(schema::kPriceDue) ? QString() : row.text(schema::kPriceDue));
}

bool DC_Modify::readProject(ErrList& errors) {
  return readRow(table(), schema::kLicenceNo, errors, &checks::Check_CK_Record);
}

// Every kind other than 2 gives the extension table, so callers make sure first that the kind is 2
// or 3.
QString DC_Modify::relatedTable() const {
  return mRegKind == 2 ? schema::kChangeTable : schema::kExtensionTable;
}

void DC_Modify::showProject(const ErrList& errors) {
  // The kind steers the rest of the editor: 1 is a new right, 2 a change and 3 an extension. It
  // also indexes the five colours below, so it must lie between 0 and 4.
  mRegKind = projectKind(mRecord.text(schema::kProjectType));
  const QColor ends[5] = {Qt::white, QColor(220, 255, 220), QColor(255, 255, 220), QColor(255, 220, 255),
                          QColor(220, 220, 255)};
  mSheets[0]->setGradientEnd(ends[mRegKind]);
  // Comes before the filling, because a project without a related or transfer row does not
  // overwrite the boxes of those families.
  clearBoxes();
  // Panel reset.
  CleanUpPage& page = *mCleanUp;
  // All panels go back to disabled and unmarked. The steps below open again those that this
  // project needs.
  for (QGroupBox* frame : page.FrameGL) {
    frame->setEnabled(false);
    CleanUpPage::setPanelMark(frame, {}, false);
  }
  // The archive number may be edited for any project, but its button waits until archiveNoEdited
  // finds an acceptable new number.
  page.FrameGL[0]->setEnabled(true);
  page.archiveCommand->setEnabled(false);
  page.XmdaLabel->clear();
  page.SameText->clear();
  page.duplicateCommand->setEnabled(false);
  // The order matters. Setting combo 7 can run acquisitionChosen, which empties text box 50 and
  // puts 0 into 51, so the text boxes are filled after the combos. showRelated and
  // showArchiveAndExpiry read the licence from text box 1 and therefore come after showTextBoxes.
  showGrid();
  showErrors(errors);
  showCombos();
  showTextBoxes(kTxt, table());
  showRelated();
  showArchiveAndExpiry();
  showStatus(forms::boxText(box(kTxt, 3)));
  page.OptionSame[0]->setEnabled(true);
  // A project of the archive cannot be moved there once more, so deletion is the choice left. The
  // test needs showErrors to have run, which is what enables the duplicate panel.
  if (registerKind() == 0 && page.FrameGL[1]->isEnabled()) {
    page.OptionSame[0]->setEnabled(false);
    page.OptionSame[1]->setChecked(true);
  }
}

void DC_Modify::showErrors(const ErrList& errors) {
  CleanUpPage& page = *mCleanUp;
  const QString licence = mRecord.text(schema::kLicenceNo);
  db::Connection* conn = mState.gMainConn.get();
  // An extent error of the project shown before may have left the button visible.
  mRecalculate->hide();
  mRecalculate->setEnabled(false);
  for (const ErrDesc* entry : fillErrorList(errors)) {
    const QColor colour = levelColour(entry->errType);
    if (entry->field == schema::kAreaCoords && entry->code == u"1008") overlapButton()->show();
    if (entry->field == u"四至坐标") {
      mRecalculate->show();
      mRecalculate->setEnabled(true);
    }
    // Classes 1, 3, 4, 6 and 7 colour the caption of the field, while 2 and 5 go to the clean-up
    // panels. Class 4 does both: it colours the caption and opens the duplicate panel.
    switch (entry->errClass) {
      case 1:
      case 3:
      case 4:
      case 6:
      case 7: {
        markCaptions(entry->field, colour, false);
        // Starts as a successful empty result, so an error code without a lookup passes both tests
        // below without a message or a text.
        db::ReadResult<QString> found = QString();
        QString heading;
        // Three codes have a lookup: 0204 for the licence, 0502 for the mine name and 0102 for the
        // serial. setPlainText replaces the text, so when several of them find records the last
        // one in the list stays visible.
        if (entry->code == u"0204" && conn) {
          found = Find_Dup_Licence(*conn, table(), licence);
          heading = QStringLiteral("与本记录许可证号重复的记录为：");
        } else if (entry->code == u"0502" && conn) {
          found = Find_Dup_Name(*conn, table(), mRecord.text(schema::kMineName), licence);
          heading = QStringLiteral("与本记录矿山名称重复的记录为：");
        } else if (entry->code == u"0102" && conn) {
          found = Find_Dup_Serial(*conn, table(), mRecord.text(schema::kCaseSerial), licence);
          heading = QStringLiteral("与本记录申请序号重复的记录为：");
        }
        if (!found) ui::critical(this, db::errorText(found.error()), QStringLiteral("错误"));
        if (!found->isEmpty()) page.SameText->setPlainText(heading + QStringLiteral("\r\n") + *found);
        // The panel opens for the class alone, whether or not a lookup found other records to
        // list.
        if (entry->errClass == 4) {
          CleanUpPage::setPanelMark(page.FrameGL[1], colour, false);
          page.FrameGL[1]->setEnabled(true);
          page.duplicateCommand->setEnabled(true);
        }
        break;
      }
      case 2:
      case 5:
        if (entry->field == schema::kArchiveNo) {
          CleanUpPage::setPanelMark(page.FrameGL[0], colour, false);
          page.FrameGL[0]->setEnabled(true);
          // The hint fits archiveNoRefusal, which accepts no number but the licence for a project
          // that reads 新立.
          if (mRegKind == 1 || mRegKind == 4)
            page.XmdaLabel->setText(QStringLiteral("新立/换证项目可以直接将当前许可证号[") + licence +
                                    QStringLiteral("] 作为项目档案号。"));
        }
        // Limited to the register, because expiry is settled by moving a project from there into
        // the archive.
        if (entry->field == u"项目过期" && registerKind() == 1) {
          CleanUpPage::setPanelMark(page.FrameGL[3], colour, false);
          page.FrameGL[3]->setEnabled(true);
        }
        // Code 3502 is marked at the caption of 原许可证号 and not at the field the entry names.
        if (entry->code == u"3502") markCaptions(QStringLiteral("原许可证号"), colour, false, true);
        // Sets the colour alone. Enabling the panel is left to showRelated, which may also replace
        // the colour with red or hide the panel for other kinds.
        if (entry->code == u"3501" || entry->code == u"3503") CleanUpPage::setPanelMark(page.FrameGL[2], colour, false);
        break;
      default:
        break;
    }
  }
}

void DC_Modify::showCombos() {
  for (const forms::FieldSpec& row : fields().rows()) {
    if (row.array != kCom) continue;
    auto* combo = static_cast<QComboBox*>(box(row.array, row.index));
    const QString value = mRecord.text(row.column);
    if (row.index == 0) {
      // The mineral decides the units as well, so the tool tips of the two unit captions go along,
      // the same two that mineralPicked looks for.
      showMineral(combo, QStringLiteral("设计规模单位"), QStringLiteral("勘查许可证号"));
    } else if (row.index == 3) {
      // The stored text is reduced to its number before the item is looked up, so "03" and "3"
      // choose the same item. An empty text becomes "0".
      checks::Set_Combo_Data(combo, QString::number(vb::val(value)));
    } else {
      checks::Set_Combo_Data(combo, value);
    }
  }
}

// Goes through the field table, so a family is reached without its count being known here. A name
// that stands in no row changes nothing.
void DC_Modify::enableFamily(const QString& array, bool enabled) {
  for (const forms::FieldSpec& row : fields().rows())
    if (row.array == array) box(row.array, row.index)->setEnabled(enabled);
}

void DC_Modify::showRelated() {
  const QString licence = forms::boxText(box(kTxt, 1));
  // All four families are closed first; the change or extension step and the transfer step open
  // their own again.
  enableFamily(QStringLiteral("KBTxT"), false);
  enableFamily(QStringLiteral("CheckChange"), false);
  enableFamily(QStringLiteral("KCTxT"), false);
  enableFamily(QStringLiteral("KCCOM"), false);
  // 调库 serves change and extension projects only.
  mFetch->setEnabled((mRegKind == 2 || mRegKind == 3) && mServices.pickProject);
  // Both rows are dropped before the queries, so that after a failed or empty read checkInput does
  // not compare with the rows of another project.
  mRelatedRow.reset();
  mTransferRow.reset();
  CleanUpPage& page = *mCleanUp;
  QTableWidget* grid = page.MSFlexGrid1;
  page.FrameGL[2]->setTitle(QStringLiteral("变更/延续记录对应"));
  // clear() empties the cells but keeps the size of the table, hence the explicit row count of 0.
  grid->clear();
  grid->setRowCount(0);
  grid->setColumnCount(2);
  db::Connection* conn = mState.gMainConn.get();
  if ((mRegKind == 2 || mRegKind == 3) && conn) {
    // After a failed read the transfer query is skipped too, and the transfer boxes stay closed.
    if (!showChangeOrExtension(licence)) return;
  } else {
    page.FrameGL[2]->hide();
  }
  if (!conn) return;
  showTransfer(licence);
}

// The change or extension rows of the licence in the panel's grid, the first in the related boxes;
// false when they cannot be read (the failure shown).
bool DC_Modify::showChangeOrExtension(const QString& licence) {
  CleanUpPage& page = *mCleanUp;
  const bool change = mRegKind == 2;
  const QString reason = change ? QStringLiteral("变更原因") : QStringLiteral("延续理由");
  // The tool tip is rewritten for each such project, so the caption has to be found under any of
  // the three texts: after a change project it reads 变更原因, and an extension project shown next
  // must still find it.
  for (QLabel* label : mSheets[1]->captions())
    if (label->toolTip() == u"申请理由" || label->toolTip() == u"变更原因" || label->toolTip() == u"延续理由") {
      // Breaks the four characters into two lines, 变更 above 原因.
      label->setText(reason.left(2) + u'\n' + reason.mid(2));
      label->setToolTip(reason);
    }
  // The tool tip serves as the column name for shownText, markTexts and saveProject, so it has to
  // follow the table in use.
  box(QStringLiteral("KBTxT"), 3)->setToolTip(reason);
  enableFamily(QStringLiteral("KBTxT"), true);
  enableFamily(QStringLiteral("CheckChange"), change);
  // The order by 申请序号 settles which record comes first and so reaches the boxes.
  const auto rows = mState.gMainConn->query(
      QStringLiteral("select * from %1 where 许可证号=? order by 申请序号").arg(relatedTable()), {licence});
  if (!rows) {
    page.FrameGL[2]->hide();
    ui::critical(this, db::errorText(rows.error()), QStringLiteral("错误"));
    return false;
  }
  fillRelatedGrid(rows);
  if (!rows.isEmpty()) {
    // Only this first record can be edited in the boxes; further ones appear just in the grid.
    mRelatedRow = rows.at(0);
    for (const forms::FieldSpec& row : fields().rows()) {
      if (row.array != u"KBTxT") continue;
      QWidget* widget = box(row.array, row.index);
      forms::setBoxText(widget, shownText(relatedTable(), *mRelatedRow, widget->toolTip()));
    }
    if (change) {
      // The text holds one digit per tick: "0100" ticks box 1 alone, 开采主矿种变更. Past the end of a
      // shorter text mid gives an empty string, which counts as 0 and leaves the box clear.
      const QString type = mRelatedRow->text(QStringLiteral("变更类型"));
      for (int i = 0; i < 4; ++i)
        static_cast<QCheckBox*>(box(QStringLiteral("CheckChange"), i))->setChecked(vb::val(type.mid(i, 1)) == 1);
    }
  }
  page.FrameGL[2]->setTitle(change ? QStringLiteral("变更记录对应") : QStringLiteral("延续记录对应"));
  page.ChangeLabel->clear();
  page.FrameGL[2]->show();
  page.FrameGL[2]->setEnabled(true);
  // Deleting is offered from two records on, so the last one cannot be removed here.
  page.Command2->setEnabled(rows.rowCount() >= 2);
  // Exactly one record is expected for the project; none and several are both marked red.
  if (rows.rowCount() != 1) CleanUpPage::setPanelMark(page.FrameGL[2], Qt::red, false);
  if (rows.isEmpty())
    page.ChangeLabel->setText(QStringLiteral("填写[其它数据项]中的关联信息，保存后可以自动增加一条对应记录。"));
  return true;
}

// Every column of the related table, a row per record.
void DC_Modify::fillRelatedGrid(const db::Recordset& rows) {
  QTableWidget* grid = mCleanUp->MSFlexGrid1;
  // Without a table definition the column list is empty, and the grid keeps only its tick column.
  const db::TableDef* def = db::schemaTable(relatedTable());
  const QStringList columns = def ? def->columnNames() : QStringList();
  // Column 0 is kept for the tick, so field c stands in column c + 1. deleteRelated takes the
  // serial from column 1, which requires 申请序号 to be the first column of the table.
  grid->setColumnCount(int(columns.size()) + 1);
  grid->setHorizontalHeaderLabels(QStringList{QString()} + columns);
  grid->setColumnWidth(0, ui::twipsToPixels(500, grid));
  for (int c = 0; c < columns.size(); ++c) {
    // The width is 200 twips for each unit of declared size, up to 1000, and 2000 for sizes above
    // 2000: size 3 gives 600, size 20 gives 1000 and size 4000 gives 2000.
    const int size = db::declaredSize(relatedTable(), columns.at(c));
    grid->setColumnWidth(c + 1, ui::twipsToPixels(size > 2000 ? 2000 : std::min(size * 200, 1000), grid));
  }
  for (const db::Record& row : rows) {
    // Rows are appended, which relies on showRelated having emptied the grid.
    const int r = grid->rowCount();
    grid->insertRow(r);
    for (int c = 0; c < columns.size(); ++c) grid->setItem(r, c + 1, new QTableWidgetItem(row.text(columns.at(c))));
  }
}

// The first transfer of the licence in the transfer boxes.
void DC_Modify::showTransfer(const QString& licence) {
  const auto transfer = mState.gMainConn->query(
      QStringLiteral("select * from %1 where 原许可证号=? order by 申请序号").arg(schema::kTransferTable), {licence});
  if (!transfer) ui::critical(this, db::errorText(transfer.error()), QStringLiteral("错误"));
  // Without a transfer the boxes stay closed and mTransferRow stays empty, so checkInput and
  // saveProject leave transfers alone.
  if (transfer.isEmpty()) return;
  mTransferRow = transfer.at(0);
  enableFamily(QStringLiteral("KCTxT"), true);
  enableFamily(QStringLiteral("KCCOM"), true);
  for (const forms::FieldSpec& row : fields().rows()) {
    if (row.array == u"KCTxT")
      forms::setBoxText(box(row.array, row.index), shownText(schema::kTransferTable, *mTransferRow, row.column));
    // The mode is matched by its number, as for combo 3 in showCombos.
    if (row.array == u"KCCOM")
      checks::Set_Combo_Data(static_cast<QComboBox*>(box(row.array, row.index)),
                             QString::number(vb::val(mTransferRow->text(row.column))));
  }
}

void DC_Modify::showArchiveAndExpiry() {
  CleanUpPage& page = *mCleanUp;
  page.KnGTxT[0]->setText(shownText(table(), mRecord, schema::kValidTo));
  // This assignment fires archiveNoEdited, which does nothing while mFilling is set.
  page.KnGTxT[1]->setText(shownText(table(), mRecord, schema::kArchiveNo));
  // An archived project has no expiry left to settle, so the panel disappears and the date query
  // is spared.
  if (registerKind() != 1) {
    page.FrameGL[3]->hide();
    return;
  }
  page.FrameGL[3]->show();
  if (!mState.gMainConn) return;
  // A work mode outside 1 to 3 falls back to the parameters of mode 2, which also keeps the index
  // within the settings.
  const int mode = mState.gWorkMode >= 1 && mState.gWorkMode <= 3 ? mState.gWorkMode : 2;
  const CheckPara& para = mChecks.gCheckPara[size_t(mode)];
  // The configured date counts only in cut-off mode 2 and when it is valid; otherwise today is the
  // limit.
  const QDate cutOff = para.cutOffMode == 2 && para.cutOffDate.isValid() ? para.cutOffDate : QDate::currentDate();
  const auto rows =
      mState.gMainConn->query(QStringLiteral("select 有效期止 from %1 where 许可证号=?").arg(schema::kRegisterTable),
                              {forms::boxText(box(kTxt, 1))});
  if (!rows) ui::critical(this, db::errorText(rows.error()), QStringLiteral("错误"));
  if (rows.isEmpty()) return;
  const QDate expiry = rows.at(0).date(schema::kValidTo);
  // The comparison is strict: with a cut-off of 30 June a right that ends on 30 June is not
  // expired, while one that ends on 29 June is. This opens the panel even when the error list
  // holds no expiry entry. An unreadable date leaves it closed.
  if (expiry.isValid() && expiry < cutOff) {
    page.FrameGL[3]->setEnabled(true);
    CleanUpPage::setPanelMark(page.FrameGL[3], Qt::red, false);
  }
}

// Follows the class split of showErrors. Classes 1, 6 and 7 point at the caption of the field,
// class 3 does so only on tab 3, and 2 or 5 only for code 3502. The tab is returned in every case,
// also where no caption is marked.
int DC_Modify::showErrorPlace(const ErrDesc& entry) {
  const int tab = modifyTabForError(entry);
  switch (entry.errClass) {
    case 1:
    case 6:
    case 7:
      markCaptions(entry.field, {}, true);
      break;
    case 2:
    case 5:
      if (entry.code == u"3502") markCaptions(QStringLiteral("原许可证号"), {}, true, true);
      break;
    case 3:
      if (tab == 3) markCaptions(entry.field, {}, true, true);
      break;
    default:
      break;
  }
  return tab;
}

}  // namespace veridane::editing

namespace veridane::editing {

// Without a stored row each box of the family is marked, so that saving a new related record takes
// in all its texts, the empty ones included.
void DC_Modify::markTexts(const QString& family, const std::optional<db::Record>& row, const QString& rowTable) {
  for (const forms::FieldSpec& spec : fields().rows()) {
    if (spec.array != family) continue;
    QWidget* widget = box(spec.array, spec.index);
    // The box's tool tip names its column (变更原因 or 延续理由 for the reason box).
    if (!row || textDiffers(rowTable, *row, widget->toolTip(), forms::boxText(widget))) markBox(widget);
  }
}

bool DC_Modify::checkInput() {
  // Combos of the shown row.
  for (const forms::FieldSpec& row : fields().rows()) {
    if (row.array != kCom) continue;
    QWidget* widget = box(row.array, row.index);
    const QString stored = mRecord.text(row.column);
    // Combos 0 and 3 are compared with their own flags, as showCombos also fills these two
    // differently from the rest.
    const bool differs = row.index == 0   ? comboDiffers(stored, forms::boxText(widget), true, false)
                         : row.index == 3 ? comboDiffers(stored, forms::boxText(widget), true)
                                          : comboDiffers(stored, forms::boxText(widget), false);
    // A column that the record does not contain counts as changed.
    if (differs || !mRecord.contains(row.column)) markBox(widget);
  }
  if (mRegKind == 2 || mRegKind == 3) {
    markTexts(QStringLiteral("KBTxT"), mRelatedRow, relatedTable());
    if (mRegKind == 2) {
      // With no related row the ticks are marked whatever their state, so a new change record also
      // gets its 变更类型.
      const QString type = mRelatedRow ? mRelatedRow->text(QStringLiteral("变更类型")) : QString();
      for (int j = 0; j < 4; ++j) {
        auto* tick = static_cast<QCheckBox*>(box(QStringLiteral("CheckChange"), j));
        if (!mRelatedRow || tickDiffers(type, j, tick->isChecked())) markBox(tick);
      }
    }
  }
  // Transfers are compared only when one was read; without it the boxes are disabled and there is
  // nothing to save.
  if (mTransferRow) {
    markTexts(QStringLiteral("KCTxT"), mTransferRow, schema::kTransferTable);
    QWidget* mode = box(QStringLiteral("KCCOM"), 0);
    if (comboDiffers(mTransferRow->text(QStringLiteral("采矿权转让方式")), forms::boxText(mode), true)) markBox(mode);
  }
  // Marking comes before checking, because checkMarkedTexts looks at the marked boxes. The grid
  // has its turn only after the texts have passed, and a false from either check ends checkInput
  // with false.
  markTextBoxes(kTxt, table());
  if (!checkMarkedTexts(kTxt, table(), false)) return false;
  if (!markGrid()) return false;
  return true;
}

bool DC_Modify::saveProject() {
  ProjectEdits edits;
  edits.table = table();
  // When the stored serial cannot be read as a number, the serial of the current list entry
  // identifies the row.
  edits.serial = db::CaseSerial::fromText(mRecord.text(schema::kCaseSerial)).value_or(projects().currentSerial());
  edits.licence = mRecord.text(schema::kLicenceNo);
  static const QStringList kExtent = {schema::kEastFrom, schema::kEastTo, schema::kNorthFrom, schema::kNorthTo};
  bool ticks[4] = {};
  bool tickMarked = false;
  for (const forms::FieldSpec& row : fields().rows()) {
    QWidget* widget = box(row.array, row.index);
    // Unmarked boxes are left out, so the update touches just the columns that were edited.
    if (!marked(widget)) continue;
    const QString text = forms::boxText(widget);
    if (row.array == kTxt) {
      // The four extent boxes show degree text but are stored as numbers, so they are converted
      // and go to rowValues instead of rowTexts.
      if (kExtent.contains(row.column))
        edits.rowValues << ColumnValue{row.column, vb::val(DMSText_To_Degree(text))};
      else
        edits.rowTexts << ColumnText{row.column, text};
    } else if (row.array == kCom) {
      // An item with ". " in it begins with its code, and the number in front is what is stored:
      // an item that starts with "2. " gives 2. Items without it, such as 万元, are stored as text.
      if (text.contains(QStringLiteral(". ")))
        edits.rowValues << ColumnValue{row.column, vb::val(text)};
      else
        edits.rowTexts << ColumnText{row.column, text};
    } else if (row.array == u"KBTxT") {
      // Takes the column from the tool tip, because the reason box changes between 变更原因 and 延续理由.
      edits.relatedTexts << ColumnText{widget->toolTip(), text};
    } else if (row.array == u"KCTxT") {
      edits.transferTexts << ColumnText{row.column, text};
    } else if (row.array == u"KCCOM") {
      edits.transferMode = vb::val(text);
    } else if (isTick(row)) {
      tickMarked = true;
    }
  }
  // One marked tick is enough to write the whole text anew from the four boxes, since they share a
  // single column.
  if (tickMarked) {
    for (int i = 0; i < 4; ++i) ticks[i] = static_cast<QCheckBox*>(box(QStringLiteral("CheckChange"), i))->isChecked();
    edits.changeType = changeTypeOf(ticks);
  }
  // The coordinates are passed on only when markGrid has marked the grid; otherwise edits.area
  // keeps its initial state.
  if (marked(grid())) edits.area = grid()->areaToSave();
  edits.related = mRegKind == 2 ? RelatedKind::Change : mRegKind == 3 ? RelatedKind::Extension : RelatedKind::None;
  edits.transfer = mTransferRow.has_value();
  if (!mState.gMainConn) return false;
  // The qualification is needed, since the plain name would find this member function instead of
  // the one that writes the edits.
  return finishSave(editing::saveProject(*mState.gMainConn, edits));
}

void DC_Modify::recalculateExtent() {
  // Works from the coordinates stored in mRecord, not from the grid on the page.
  const checks::AreaStrResult read = checks::Check_Area_Str(mRecord.text(schema::kAreaCoords));
  if (read.extent.minX == 999) return;  // no point read
  // The extent is in decimal degrees already, whatever the notation of the points. A box whose
  // text stays the same is left alone, so a right extent does not mark the project as edited.
  const float values[4] = {read.extent.minX, read.extent.maxX, read.extent.minY, read.extent.maxY};
  for (int i = 0; i < 4; ++i) {
    QWidget* target = box(kTxt, 43 + i);
    const QString text = strings::Format_DMS(double(values[i]));
    if (forms::boxText(target) != text) forms::setBoxText(target, text);
  }
}

void DC_Modify::resolveDuplicate() {
  // The second option means deletion. The first one archives a copy before the shown row is
  // removed, so either way the project leaves its table.
  const bool remove = mCleanUp->OptionSame[1]->isChecked();
  if (remove ? !ui::askYesNo(this, QStringLiteral("删除后该项目将无法恢复! 确实要将当前项目删除吗?"),
                             QStringLiteral("警告"))
             : !ui::askYesNo(this, QStringLiteral("确实要将当前项目转入档案吗?")))
    return;
  const ShownProject shown{table(), projects().currentSerial(), mRecord.text(schema::kLicenceNo)};
  if (!editing::resolveDuplicate(*mState.gMainConn, shown, !remove).ok) {
    ui::information(this, QStringLiteral("操作失败..."));
    return;
  }
  ui::information(this, QStringLiteral("修改成功..."));
  // The row is gone from the table, so there is nothing to reload and the project leaves the list.
  dropCurrentProject();
}

void DC_Modify::archiveExpired() {
  const QString licence = mRecord.text(schema::kLicenceNo);
  // Asked before the confirmation, so the user is not questioned about a move that an open case
  // forbids. A failed query also stops the action instead of passing for "no open case".
  const db::ReadResult<std::optional<QString>> open = openCaseOf(*mState.gMainConn, licence);
  if (!open.ok()) {
    ui::critical(this, db::errorText(open.error()), QStringLiteral("错误"));
    return;
  }
  if (*open) {
    ui::notify(this, QStringLiteral("正在[") + **open + QStringLiteral("]受理中的项目,不能执行此操作..."),
               ui::MsgIcon::Information, QStringLiteral("错误"));
    return;
  }
  if (!ui::askYesNo(this, QStringLiteral("确实要将当前项目转入档案吗?"))) return;
  // Unlike the settling of a duplicate, this moves every register row of the licence when there is
  // one.
  if (!editing::archiveExpired(*mState.gMainConn, {table(), projects().currentSerial(), licence}).ok) {
    ui::information(this, QStringLiteral("操作失败..."));
    return;
  }
  ui::information(this, QStringLiteral("修改成功..."));
  dropCurrentProject();
}

void DC_Modify::archiveNoEdited() {
  if (mFilling || !mState.gMainConn) return;
  const QString licence = forms::boxText(box(kTxt, 1));
  const auto read = Get_Archive_No(*mState.gMainConn, table(), licence);
  if (!read) ui::critical(this, db::errorText(read.error()), QStringLiteral("错误"));
  const QString& stored = *read;
  const QString typed = mCleanUp->KnGTxT[1]->text();
  // The button is offered for a number that differs from the stored one, has 13 characters and
  // belongs to a project with a licence. archiveNoRefusal measures the length in bytes, so the
  // click tests the number again.
  const bool offer = typed != stored && !licence.isEmpty() && typed.size() == 13;
  mCleanUp->archiveCommand->setEnabled(offer);
  mCleanUp->XmdaLabel->setText(offer ? QStringLiteral("将许可证号[") + licence +
                                           QStringLiteral("] 的项目档案号修改为[") + typed + QStringLiteral("]。")
                                     : QString());
}

void DC_Modify::changeArchiveNo() {
  const QString typed = mCleanUp->KnGTxT[1]->text();
  const QString licence = forms::boxText(box(kTxt, 1));
  // Text box 47 shows the project type; when it reads 新立 the new number must equal the licence.
  const QString refusal = archiveNoRefusal(typed, licence, forms::boxText(box(kTxt, 47)) == u"新立");
  if (!refusal.isEmpty()) {
    ui::notify(this, refusal, ui::MsgIcon::Warning, QStringLiteral("提示"));
    return;
  }
  if (!ui::askYesNo(this, QStringLiteral("项目档案号为重要基本信息，确定要修改吗?"), QStringLiteral("警告"))) return;
  if (!editing::changeArchiveNo(*mState.gMainConn, licence, typed).ok) {
    ui::information(this, QStringLiteral("操作失败..."));
    return;
  }
  ui::information(this, QStringLiteral("修改成功..."));
  // The project stays in its table, so it is read again and shown with its new number and a fresh
  // check.
  Reload_Record();
}

void DC_Modify::relatedClicked(int row) {
  QTableWidget* grid = mCleanUp->MSFlexGrid1;
  // With fewer than two records there is nothing to choose, as the delete button is disabled as
  // well.
  if (grid->rowCount() < 2) return;
  // Read before the loop below wipes the column. A click on the ticked row thus takes its tick
  // away, and a click on another row moves it there, so at most one row is ticked.
  const bool ticked = grid->item(row, 0) && grid->item(row, 0)->text() == u"√";
  for (int r = 0; r < grid->rowCount(); ++r) grid->setItem(r, 0, new QTableWidgetItem(QString()));
  if (!ticked) grid->setItem(row, 0, new QTableWidgetItem(QStringLiteral("√")));
}

void DC_Modify::deleteRelated() {
  QTableWidget* grid = mCleanUp->MSFlexGrid1;
  QString serial;
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->item(r, 0) && grid->item(r, 0)->text() == u"√") serial = grid->item(r, 1)->text();
  // No tick was found, or the ticked row has no serial to delete by.
  if (serial.isEmpty()) {
    ui::notify(this, QStringLiteral("请先选定要删除的记录！"), ui::MsgIcon::Warning, QStringLiteral("提示"));
    return;
  }
  if (mRegKind != 2 && mRegKind != 3) return;
  if (!ui::askYesNo(this, QStringLiteral("确定要删除申请序号为[") + serial + QStringLiteral("]的记录吗？"))) return;
  const std::optional<db::CaseSerial> number = db::CaseSerial::fromText(serial);
  // A serial that is not a valid number is reported like a failed delete, and no statement is sent
  // for it.
  if (!number || !deleteRelatedRow(*mState.gMainConn, mRegKind == 2, *number).ok) {
    ui::information(this, QStringLiteral("操作失败..."));
    return;
  }
  // Reloading counts the records again: after one of two is deleted a single record remains, so
  // the red mark of the count goes and the delete button is disabled.
  Reload_Record();
}

// The keys are those given to setPrintEntries in the constructor; any other key prints nothing.
void DC_Modify::printPage(const QString& key) {
  if (key == u"BASE") printSheet(mSheets[0], QStringLiteral("基本数据项"));
  if (key == u"OTHER") printSheet(mSheets[1], QStringLiteral("其他数据项"));
  if (key == u"AREA") printSketchPage();
}

}  // namespace veridane::editing
