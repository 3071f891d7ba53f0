#include "RegisterRecord.h"

#include "common/db/Connection.h"
#include "common/ui/MessageService.h"
#include "veltrane/registration/frame/BoxAccess.h"
#include "veltrane/registration/frame/CoordGrid.h"
#include "veltrane/registration/frame/RecordStore.h"
#include "veltrane/registration/frame/RegShell.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/register/RegisterPages.h"
#include "veltrane/registration/widgets/CodedCombo.h"
#include "veltrane/registration/widgets/MineralEntry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kTable = QStringLiteral("采矿申请登记");
}

RegisterRecord::RegisterRecord(Register& screen, RegisterControls& controls) : mScreen(screen), mControls(controls) {}

void RegisterRecord::bindBoxes() {
  RegisterControls& c = mControls;
  auto p = [&](int i) { return c.p1DATA[size_t(i)]; };
  auto s = [&](int i) { return c.SPdata[size_t(i)]; };
  auto versioned = [this] { return !mScreen.shell().dbVersion().isEmpty(); };
  const struct {
    int box;
    const char16_t* column;
    BindKind kind;
  } page1[] = {{0, u"申请人", BindKind::Text},
               {1, u"电话", BindKind::Text},
               {2, u"地址", BindKind::Text},
               {3, u"邮编", BindKind::Text},
               {4, u"矿山名称", BindKind::Text},
               {5, u"项目审批机关", BindKind::Text},
               {6, u"批准文号", BindKind::Text},
               {7, u"投资额", BindKind::Number},
               {8, u"注册资金", BindKind::Number},
               {9, u"开户银行", BindKind::Text},
               {11, u"设计年限", BindKind::Number},
               {12, u"设计规模", BindKind::Number},
               {13, u"地质报告审批情况", BindKind::Text},
               {14, u"矿石品位", BindKind::Text},
               {15, u"综合回收", BindKind::Text},
               {16, u"采矿方法", BindKind::Text},
               {17, u"采矿回采率", BindKind::Number},
               {18, u"矿石贫化率", BindKind::Number},
               {19, u"选矿回收率", BindKind::Number},
               {20, u"最终产品", BindKind::Text},
               {21, u"探矿权取得方式", BindKind::Text},
               {22, u"价款处置方式", BindKind::Text}};
  for (const auto& row : page1) mBinder.bind(p(row.box), QString::fromUtf16(row.column), row.kind);
  mBinder.bind(c.Combo1[6], QStringLiteral("采矿权取得方式"), BindKind::Text, {}, versioned);
  mBinder.bind(c.Combo1[7], QStringLiteral("价款处置"), BindKind::Text, {}, versioned);
  mBinder.bind(p(33), QStringLiteral("勘查许可证号"), BindKind::Text, {}, versioned);
  mBinder.bind(p(34), QStringLiteral("应缴纳采矿权价款"), BindKind::Number, {}, versioned);
  mBinder.bind(p(35), QStringLiteral("总储量"), BindKind::Number, {}, versioned);
  mBinder.bind(p(23), QStringLiteral("采深上限"), BindKind::Number);
  mBinder.bind(p(24), QStringLiteral("采深下限"), BindKind::Number);
  mBinder.bind(p(25), QStringLiteral("矿区面积"), BindKind::Number, QStringLiteral("#0.0000"));
  mBinder.bind(p(26), QStringLiteral("采矿权使用费"), BindKind::Number, QStringLiteral("0.00"));
  mBinder.bind(p(27), QStringLiteral("法定代表人"), BindKind::Text);
  mBinder.bind(p(28), QStringLiteral("填表人"), BindKind::Text);
  mBinder.bind(c.Combo1[1], QStringLiteral("投资额单位"), BindKind::Trimmed);
  mBinder.bind(c.Combo1[2], QStringLiteral("注册资金单位"), BindKind::Trimmed);
  mBinder.bind(c.Combo1[3], QStringLiteral("资金来源"), BindKind::Text);
  mBinder.bind(c.Combo1[4], QStringLiteral("开采方式"), BindKind::Text);
  mBinder.bind(c.Combo1[5], QStringLiteral("选矿方法"), BindKind::Text);
  mBinder.bind(s(0), QStringLiteral("签发"), BindKind::Text);
  mBinder.bind(s(1), QStringLiteral("复核"), BindKind::Text);
  mBinder.bind(s(2), QStringLiteral("审核"), BindKind::Text);
  mBinder.bind(s(3), QStringLiteral("审查人"), BindKind::Text);
  mBinder.bind(s(4), QStringLiteral("审查人意见"), BindKind::Text);
  mBinder.bind(s(22), QStringLiteral("有效期限"), BindKind::Text);
  mBinder.bind(s(6), QStringLiteral("受理日期"), BindKind::Date, QStringLiteral("yyyy年mm月dd日"));
  mBinder.bind(s(17), QStringLiteral("有效期起"), BindKind::Date, QStringLiteral("yyyy/mm/dd"));
  mBinder.bind(s(18), QStringLiteral("有效期止"), BindKind::Date, QStringLiteral("yyyy/mm/dd"));
  mBinder.bind(p(29), QStringLiteral("探明地质储量"), BindKind::Text);
  mBinder.bind(p(30), QStringLiteral("设计利用储量"), BindKind::Text);
  mBinder.bind(p(31), QStringLiteral("其它主矿种"), BindKind::Text);
}

QStringList RegisterRecord::Put_Rec(db::Record& row) {
  QStringList refused = mBinder.put(row, kTable);
  const int coords = row.fields().indexOf(QStringLiteral("区域坐标"));
  if (coords >= 0) row.setValue(coords, mControls.Grid_Graph1->ZB_String());
  const int type = row.fields().indexOf(QStringLiteral("项目类型"));
  if (type >= 0) row.setValue(type, mScreen.projectType());
  return refused;
}

void RegisterRecord::Show_Rec(const db::Record& row) {
  mBinder.show(row);
  setBoxText(mControls.SPdata[7], row.text(QStringLiteral("许可证号")));
  mControls.Grid_Graph1->setZB_String(row.text(QStringLiteral("区域坐标")));
  mControls.Grid_Graph1->init_grid_graph();
  mScreen.setProjectType(qint16(row.number(QStringLiteral("项目类型"))));
  mScreen.copyToReview();
}

void RegisterRecord::Clear_Text() {
  mBinder.clear();
  for (QWidget* box : mControls.p1DATA)
    if (box) setBoxText(box, QString());
  for (QWidget* box : mControls.SPdata) setBoxText(box, QString());
  mControls.mineral->box()->clear();
  for (CodedCombo* combo : mControls.Combo1) {
    if (combo->isEditable())
      combo->setEditText(QString());
    else
      combo->setCurrentIndex(-1);
  }
  mControls.Combo1[1]->setCurrentIndex(0);
  mControls.Combo1[2]->setCurrentIndex(0);
  mControls.Label1_22->setText(kDesignScaleUnit);
  mControls.Label1_12->setText(kReservesUnit);
  mControls.Label2_40->setText(kDesignScaleUnit);
  mControls.Grid_Graph1->setZB_String(QString());
  mControls.Grid_Graph1->init_grid_graph();
  mControls.CALCOM->setEnabled(false);
  mControls.GRPHCOM->setEnabled(false);
  mControls.AREACOM->setEnabled(true);
  mScreen.setProjectType(mScreen.config().pendingType);
}

bool RegisterRecord::Check01() {
  return true;
}

bool RegisterRecord::Save_Data(qint32& serial) {
  RecordStore store(mScreen.shell().mainConn(), kTable);
  QStringList refused;
  auto put = [&](db::Record& row) { refused = Put_Rec(row); };
  const StoreResult result = serial < 1 ? store.insert(put) : store.update(serial, put);
  for (qsizetype i = 0; i < refused.size(); ++i)
    ui::MessageService::instance().show(&mScreen, {QStringLiteral("存记录时发现有非法数据。"), QString(),
                                                   ui::MsgIcon::None, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
  switch (result.status) {
    case StoreStatus::Saved:
      serial = result.serial;
      return true;
    case StoreStatus::NotFound:
      ui::MessageService::instance().show(&mScreen, {QStringLiteral("无法更新数据! "), QStringLiteral("提示"),
                                                     ui::MsgIcon::Warning, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
      return false;
    case StoreStatus::Failed:
      break;
  }
  ui::MessageService::instance().show(
      &mScreen, {QStringLiteral("错误代码: ") + QString::number(result.error.nativeCode) + u'\n' + result.error.message,
                 QString(), ui::MsgIcon::Critical, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
  return false;
}

void RegisterRecord::SPdata_Change(int index) {
  Q_UNUSED(index);
}
