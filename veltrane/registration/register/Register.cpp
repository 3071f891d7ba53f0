#include "veltrane/registration/register/Register.h"
#include "common/core/db/SchemaNames.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

#include "common/core/coords/ProjectCood.h"
#include "common/core/db/Connection.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/helpers/UseFee.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/helpers/GlossaryCombo.h"
#include "common/gui/ui/Twips.h"
#include "common/gui/ui/WindowHelpers.h"
#include "forms/frame/AppList.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/CodedCombo.h"
#include "forms/pickers/DistrictPicker.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/registration/caselogic/RecordRules.h"
#include "veltrane/registration/caselogic/ReviewPage.h"
#include "veltrane/registration/caselogic/Withdrawal.h"
#include "veltrane/registration/register/RegisterRecord.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace registration {

namespace {

const QString& kTable = schema::kRegisterTable;

}  // namespace

forms::RegScreenConfig Register::configuration() {
  forms::RegScreenConfig c;
  c.table = kTable;
  c.formFlag = forms::kRegisterFlag;
  c.pendingType = 10;
  c.caption = QStringLiteral("采矿申请登记");
  c.browseCaption = QStringLiteral("Veltrane项目浏览");
  c.takesHandedSelection = true;
  c.helpContext = 4130;
  c.windowSize = QSizeF(10400, 8600);
  c.cascadeStep = QPointF(450, 250);
  c.listColumns = {schema::kMineName, schema::kApplicant, QStringLiteral("法定代表人"), schema::kAcceptDate,
                   QStringLiteral("签发时间")};
  c.archiveTable = schema::kArchiveTable;
  c.pendingStatus = QStringLiteral("新立申请");
  c.selectionStatus = QStringLiteral("已登记项目编辑/浏览");
  c.emptyStatus = QStringLiteral("新立申请");
  c.pages = {{QStringLiteral("First"), QStringLiteral("第一页"), 0, QSizeF(7800, 6200)},
             {QStringLiteral("Second"), QStringLiteral("第二页"), 3, QSizeF(6680, 6200)},
             {QStringLiteral("Area_Range"), QStringLiteral("矿区范围"), 1, QSizeF(7200, 5400)},
             {QStringLiteral("Approval"), QStringLiteral("审批表"), 2, QSizeF(7300, 6880)}};
  // The standard buttons with 查重叠 after 图查询; in selection mode only 读盘 is disabled.
  c.toolbar = regcommands::standardToolbar({regcommands::button(forms::RegCommand::Check)});
  c.selectionDisabledKeys = {regcommands::key(forms::RegCommand::ReadDisk)};
  return c;
}

Register::Register(forms::RegShell& shell, QWidget* parent) : forms::RegScreen(shell, configuration(), parent) {
  setObjectName(QStringLiteral("Register"));
  buildRegisterPages(shell, {page(0), page(1), page(2), page(3)}, mControls);
  mRecord = std::make_unique<RegisterRecord>(*this, mControls, [this](int index) { printApprovalDocument(index); });
  connectEdits();
}

Register::~Register() = default;

// ---------------------------------------------------------------------------------------------------
// Edits and the controls' reactions

void Register::connectEdits() {
  RegisterControls& c = mControls;
  for (QWidget* box : c.p1DATA) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
      connect(line, &QLineEdit::textChanged, this, &Register::markModified);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
      connect(multi, &QPlainTextEdit::textChanged, this, &Register::markModified);
  }
  for (int i = 0; i < int(c.SPdata.size()); ++i) {
    auto changed = [this, i] {
      if (!isTracking()) return;
      if (mRecord->SPdata_Change(i)) markModified();
    };
    if (auto* line = qobject_cast<QLineEdit*>(c.SPdata[size_t(i)]))
      connect(line, &QLineEdit::textChanged, this, changed);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(c.SPdata[size_t(i)]))
      connect(multi, &QPlainTextEdit::textChanged, this, changed);
  }
  for (int i = 0; i < int(c.Combo1.size()); ++i)
    connect(c.combo(i), &forms::CodedCombo::clicked, this, [this, i] { Combo1_Click(i); });
  connect(c.mineral->box(), &QLineEdit::textChanged, this, &Register::markModified);
  connect(c.mineral, &forms::MineralEntry::chosen, this, &Register::markModified);
  c.mineral->setUnitLabels(c.scaleUnit, c.reserveUnit);
  c.TreeView1->setDoubleClickRule([this] { return isPending(); });
  connect(c.TreeView1, &forms::DistrictPicker::chosen, this, &Register::markModified);
  connect(c.Command3, &QPushButton::clicked, this, &Register::Command3_Click);
  for (int i = 0; i < 2; ++i)
    connect(c.Command_JKSJ[size_t(i)], &QPushButton::clicked, this, [this, i] { Command_JKSJ_Click(i); });

  // The coordinates page.
  areapage::connect(
      this, c.area(), [this] { markModified(); }, [this] { mRecord->CALCOM_Click(); });
  for (int i = 0; i < int(c.Command1.size()); ++i)
    connect(c.Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { mRecord->Command1_Click(i); });
}

void Register::Combo1_Click(int index) {
  RegisterControls& c = mControls;
  const QString text = c.Combo1[size_t(index)]->currentText();
  if (index == appbox::kEconomicType) {
    forms::setBoxText(c.SPdata[approvalbox::kEconomicType], strings::StrAfterSpace(text));
  } else if (index == appbox::kMiningMethod) {
    forms::setBoxText(c.SPdata[approvalbox::kMiningMethod], text);
  } else if (index == appbox::kAcquisition) {
    QLineEdit* exploration = c.line(appbox::kExplorationLicence);
    QLineEdit* price = c.line(appbox::kPriceDue);
    exploration->clear();
    exploration->setEnabled(false);
    price->setText(QStringLiteral("0"));
    price->setEnabled(false);
    c.Combo1[appbox::kPriceDisposal]->setCurrentIndex(-1);
    c.Combo1[appbox::kPriceDisposal]->setEnabled(false);
    const int entry = c.Combo1[appbox::kAcquisition]->currentIndex();
    db::Connection& conn = shell().mainConn();
    // While a record is being shown the current serial is still the previous record's; the record's
    // own values follow the list.
    const bool reload = !isFilling();
    if (entry == 0) {
      exploration->setEnabled(true);
      const auto rows =
          reload
              ? conn.query(
                    QStringLiteral("select 勘查许可证号,许可证号 from %1 where 申请序号=?").arg(schema::kRegisterTable),
                    {currentSerial().toVariant()})
              : db::QueryResult(db::Recordset());
      if (!rows) reportDbError(rows.error());
      if (!rows.isEmpty()) exploration->setText(db::FieldText(rows.at(0), QStringLiteral("勘查许可证号")));
    } else if (entry == 1 || entry == 2) {
      c.Combo1[appbox::kPriceDisposal]->setEnabled(true);
      price->setEnabled(true);
      const auto rows =
          reload ? conn.query(QStringLiteral("select 价款处置,应缴纳采矿权价款,许可证号 from %1 where 申请序号=?")
                                  .arg(schema::kRegisterTable),
                              {currentSerial().toVariant()})
                 : db::QueryResult(db::Recordset());
      if (!rows) reportDbError(rows.error());
      if (!rows.isEmpty()) {
        forms::Set_Combo_Data(c.Combo1[appbox::kPriceDisposal], db::FieldText(rows.at(0), schema::kPriceDisposal));
        price->setText(db::FieldText(rows.at(0), schema::kPriceDue));
      }
    }
  }
  markModified();
}

void Register::Command3_Click() {
  mControls.TreeView1->dropDownUnderBox();
}

// ---------------------------------------------------------------------------------------------------
// Load, modes and pages

void Register::loadScreen(bool selection) {
  RegisterControls& c = mControls;
  areapage::load(c.area());

  c.mineral->placeTreeUnder(c.Label1_26, 1800);
  c.mineral->init_tvw2(QStringLiteral(" "));
  if (!selection && !isBrowse()) c.TreeView1->init_tvw1();

  db::Connection& conn = shell().mainConn();
  const QSignalBlocker b0(c.Combo1[0]), b1(c.Combo1[1]), b2(c.Combo1[2]), b3(c.Combo1[3]), b4(c.Combo1[4]),
      b5(c.Combo1[5]), b6(c.Combo1[6]), b7(c.Combo1[7]);
  ui::Fill_Combo_Dic(conn, 1, c.Combo1[appbox::kEconomicType], true);
  ui::Fill_Combo_Dic(conn, 6, c.Combo1[appbox::kFundSource], false);
  ui::Fill_Combo_Dic(conn, 4, c.Combo1[appbox::kMiningMethod], false);
  ui::Fill_Combo_Dic(conn, 5, c.Combo1[appbox::kDressingMethod], false);
  c.Combo1[appbox::kAcquisition]->addItems({QStringLiteral("探矿权转采矿权"), QStringLiteral("竞争出让"),
                                            QStringLiteral("协议出让"), QStringLiteral("无偿")});
  c.Combo1[appbox::kPriceDisposal]->addItems({QStringLiteral("一次性缴纳"), QStringLiteral("分期缴纳"),
                                              QStringLiteral("折股"), QStringLiteral("转增国家资本"),
                                              QStringLiteral("部分转增国家资本，部分一次性缴清")});
  for (int i : {1, 2}) c.Combo1[size_t(i)]->addItems({QStringLiteral("万元"), QStringLiteral("万美元")});
  for (QComboBox* combo : c.Combo1) combo->setCurrentIndex(-1);

  // The fee screens and the review page's two print commands are offered when the shell provides them.
  c.Command_JKSJ[0]->setEnabled(bool(shell().services().priceScreen));
  c.Command_JKSJ[1]->setEnabled(bool(shell().services().receiptScreen));
  c.Command1[0]->setEnabled(bool(shell().services().printCase));
  c.Command1[2]->setEnabled(bool(shell().services().printCase));
}

void Register::selectionModeChanged(bool selection) {
  mControls.Command1[3]->setVisible(!selection);
  if (!selection) mControls.Grid_Graph1->COORCOM();
}

void Register::browseModeEntered() {
  for (int i : {0, 2, 3}) page(i)->setEnabled(false);
  mControls.ZFRAME2->setEnabled(false);
  mControls.Grid_Graph1->Flex_Enabled(false);
  for (QPushButton* button : mControls.Command1) button->hide();
}

void Register::unloadScreen() {
  shell().setRegisterMenuEnabled(true);
  ui::bringToFront(shell().mdiArea(), mOpener);  // before this window hides, so the area picks no other
}

void Register::newApplicationChosen() {
  mControls.Grid_Graph1->COORCOM();
}

void Register::pageShown(const QString& key) {
  if (key == QLatin1String("Area_Range")) {
    areapage::shown(mControls.area());
  } else if (key == QLatin1String("Approval")) {
    copyToReview();
  }
}

void Register::copyToReview() {
  const bool modified = isModified();
  mRecord->fillReviewCopies();
  setModified(modified);
}

// ---------------------------------------------------------------------------------------------------
// The record

void Register::Show_Rec(const db::Record& row) {
  mRecord->Show_Rec(row);
}
void Register::Clear_Text() {
  mRecord->Clear_Text();
}
bool Register::Check01() {
  return mRecord->Check01();
}
bool Register::Save_Data(qint32& serial) {
  casestore::CaseDraft draft = mRecord->Put_Rec();
  return takeOutcome(storeDraft(serial, draft), serial, mControls.SPdata[approvalbox::kAcceptanceDate]);
}
bool Register::Readfile(const QString& path) {
  return mRecord->Readfile(path);
}
QString Register::statusName() const {
  return mControls.p1(appbox::kMineName);
}

// ---------------------------------------------------------------------------------------------------
// Commands

void Register::showOnMap() {
  mapOrCheckCommand(false, mControls.Grid_Graph1->ZB_String());
}

void Register::checkArea() {
  mapOrCheckCommand(true, mControls.Grid_Graph1->ZB_String());
}

void Register::deleteCase() {
  const std::optional<int> chosen = askWithdrawal();
  if (!chosen) return;
  const int p = *chosen;
  const QString entry = list()->item(p)->text();
  const qint32 serial = qint32(currentSerial().value());
  const bool registered = projectType() > 1000;
  if (registered &&
      !ui::askYesNo(this, u'[' + entry + QStringLiteral("]为已登记矿山，\r\n    撤单操作是非法的！还要继续吗？"),
                    QStringLiteral("提示"), ui::MsgAnswer::Yes, ui::MsgIcon::Warning))
    return;
  const QString licence = mControls.sp(approvalbox::kLicenceNo);
  const QString prices = askWithdrawPrices(licence);

  // The application, its price rows and its figures go together or not at all.
  const WithdrawOutcome outcome = withdrawApplication(shell().mainConn(), serial, prices, shell().mapContext());
  if (!outcome.error.ok) {
    reportDbError(outcome.error);
    if (outcome.recoveryPending) ui::warning(this, casecoords::recoveryPendingNote(), QStringLiteral("提示"));
    return;
  }
  if (!outcome.mapFailure.isEmpty()) {
    ui::critical(this, outcome.mapFailure + QStringLiteral("\r\n申请未撤销。"), QStringLiteral("错误"));
    return;
  }
  if (outcome.removed) {
    setModified(false);
    files::OperationLog(files::OperationLog::defaultPath())
        .WriteLog(withdrawalLogText(mControls.p1(appbox::kMineName), isSelectionMode()));
  }
  Load_List(columnChooser()->currentText(), isPending());
  reselectAfterRemoval(p);
}

void Register::printCase() {
  if (isModified()) {
    ui::information(this, QStringLiteral("请保存当前编辑内容后再打印!"), QStringLiteral("信息提示"));
    return;
  }
  mRecord->fillPrintTexts();
  shell().services().printCase(this, forms::PrintPage::ApprovalPage, shell().currentProject());
}

void Register::Command_JKSJ_Click(int index) {
  feeScreenCommand(index, mControls.sp(approvalbox::kLicenceNo));
}

}  // namespace registration
