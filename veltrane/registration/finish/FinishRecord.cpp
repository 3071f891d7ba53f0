#include "veltrane/registration/finish/FinishRecord.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/Glossary.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "veltrane/registration/casekit/ApplicationFields.h"
#include "veltrane/registration/casekit/RecordBoxes.h"
#include "veltrane/registration/casekit/RecordRules.h"
#include "veltrane/registration/casekit/RecordWrites.h"
#include "veltrane/registration/finish/FinishFields.h"

#include <QLabel>

namespace registration {

namespace {

using recordboxes::setText;
using recordboxes::text;
using recordrules::ColumnWrite;
using recordwrites::apply;

// The approval page's locked summary boxes that hold columns of their own.
struct SummaryBox {
  int index;
  const char16_t* column;
  forms::BindKind kind;
  const char16_t* mask;
};
constexpr SummaryBox kSummary[] = {{19, u"采深上限", forms::BindKind::Number, u""},
                                   {21, u"采深下限", forms::BindKind::Number, u""},
                                   {16, u"矿区面积", forms::BindKind::Number, u"0.0000"},
                                   {13, u"开采方式", forms::BindKind::Text, u""},
                                   {15, u"生产规模", forms::BindKind::Number, u""}};

QString monthText(const db::Record& row, const QString& column) {
  const QDate date = row.date(column);
  return date.isValid() ? vb::format(date, u"yyyy/mm") : db::FieldText(row, column);
}

}  // namespace

const QString& FinishRecord::table() {
  return finishFields().table();
}

FinishRecord::FinishRecord(FinishBoxes boxes, RecordContext context)
    : CaseRecord(finishFields(), std::move(context)), mBoxes(std::move(boxes)) {
  bindBoxes();
  for (const SummaryBox& s : kSummary)
    if (sp(s.index)) mBinder.bind(sp(s.index), QString::fromUtf16(s.column), s.kind, QString::fromUtf16(s.mask));
}

QWidget* FinishRecord::boxOf(const QString& array, int index) const {
  if (array == kZxArray) return zx(index);
  if (array == kSpArray) return sp(index);
  return nullptr;
}

db::ReadResult<casestore::CaseDraft> FinishRecord::Put_Rec() const {
  casestore::CaseDraft draft;
  mBinder.put(draft, table());
  mBinder.putAcceptance(draft, sp(6));
  if (mContext.dbUpgraded)
    apply(draft, QStringLiteral("所在行政区"), ColumnWrite::of(recordrules::districtNumber(text(zx(18)))));
  int economic = 0;
  if (mContext.connection && !text(sp(20)).isEmpty()) {
    const auto code = glossary::Get_Dic_Code(*mContext.connection, 1, text(sp(20)));
    if (!code.ok()) return code.error();
    economic = *code;
  }
  apply(draft, QStringLiteral("经济类型"), ColumnWrite::of(qMax(economic, 0)));
  apply(draft, QStringLiteral("开采主矿种"), recordrules::mineralCode(mKcdm));
  if (!mOtherKc.isEmpty()) apply(draft, QStringLiteral("其它主矿种"), ColumnWrite::of(mOtherKc));
  if (sp(3)) recordwrites::applyReviewer(draft, table(), text(sp(3)));
  apply(draft, QStringLiteral("签发时间"), recordrules::issueDate(text(sp(8)), text(sp(9)), text(sp(10))));
  apply(draft, QStringLiteral("项目类型"), ColumnWrite::of(mRecType));
  apply(draft, QStringLiteral("项目档案号"), ColumnWrite::of(mFoundDah));
  return draft;
}

void FinishRecord::Show_Rec(const db::Record& row) {
  mBinder.show(row);
  setText(sp(3), db::FieldText(row, QStringLiteral("审查人")));
  setText(sp(7), text(zx(5)));
  setText(sp(17), monthText(row, QStringLiteral("原有效期起")));
  setText(sp(18), monthText(row, QStringLiteral("原有效期止")));
  recordboxes::showIssueDate({sp(8), sp(9), sp(10)}, row.date(QStringLiteral("签发时间")));
  showEconomicType(db::FieldText(row, QStringLiteral("经济类型")));
  showMineral(db::FieldText(row, QStringLiteral("开采主矿种")), db::FieldText(row, QStringLiteral("其它主矿种")));
  setText(zx(18), mContext.dbUpgraded ? db::FieldText(row, QStringLiteral("所在行政区")) : QString());
  mRecType = row.isNull(QStringLiteral("项目类型")) ? qint16(90) : qint16(row.number(QStringLiteral("项目类型")));
  mFoundDah = db::FieldText(row, QStringLiteral("项目档案号"));
  fillReviewCopies();
}

void FinishRecord::Clear_Text() {
  for (QWidget* box : mBoxes.zxDATA) setText(box, QString());
  for (QWidget* box : mBoxes.SPdata) setText(box, QString());
  mFoundDah.clear();
  mKcdm.clear();
  mOtherKc.clear();
  mRecType = 90;
}

void FinishRecord::Fill_From_XKZ(const db::Record& right, const QDate& today) {
  const auto field = [&right](const char16_t* column) { return db::FieldText(right, QString::fromUtf16(column)); };
  const std::pair<int, const char16_t*> plain[] = {{0, u"申请人"},     {1, u"电话"},     {2, u"地址"},
                                                   {3, u"邮编"},       {4, u"矿山名称"}, {5, u"许可证号"},
                                                   {9, u"法定代表人"}, {10, u"填表人"},  {17, u"设计利用储量"}};
  for (const auto& [index, column] : plain) setText(zx(index), field(column));
  setText(zx(6), monthText(right, QStringLiteral("有效期起")));
  setText(zx(7), monthText(right, QStringLiteral("有效期止")));
  setText(sp(19), field(u"采深上限"));
  setText(sp(21), field(u"采深下限"));
  setText(sp(16), right.isNull(QStringLiteral("矿区面积"))
                      ? QString()
                      : vb::formatText(field(u"矿区面积"), QStringLiteral("0.0000")));
  showEconomicType(field(u"经济类型"));
  setText(sp(15), field(u"设计规模"));
  setText(sp(13), field(u"开采方式"));
  if (const QString code = field(u"开采主矿种"); !code.isEmpty()) showMineral(code, field(u"其它主矿种"));
  setText(sp(6), vb::format(today, u"YYYY/MM/DD"));
  setText(sp(7), text(zx(5)));
  setText(sp(17), text(zx(6)));
  setText(sp(18), text(zx(7)));
  setText(sp(22), field(u"有效期限"));
  setText(zx(18), mContext.dbUpgraded ? field(u"所在行政区") : QString());
  fillReviewCopies();
}

void FinishRecord::fillReviewCopies() const {
  setText(sp(5), text(zx(0)));
  setText(sp(11), text(zx(2)));
  setText(sp(12), text(zx(4)));
}

// The mineral of a row: KCDM, its name (and the other minerals) in 开采矿种, its unit beside the scale.
// A row without one leaves the mineral empty.
void FinishRecord::showMineral(const QString& code, const QString& others) {
  mKcdm.clear();
  mOtherKc = others;
  setText(sp(14), QString());
  if (code.isEmpty()) return;
  mKcdm = code + u' ';
  QString name =
      mContext.mineralCache ? glossary::GetMineralName(*mContext.mineralCache, code) : QStringLiteral("未知");
  if (!others.isEmpty()) name += QStringLiteral("、") + others;
  setText(sp(14), name);
  if (mBoxes.reviewScaleUnit && mContext.connection) {
    const auto unit = glossary::GetDesignScaleUnit(*mContext.connection, code);
    if (!unit) recordboxes::showReadFailure(mBoxes.reviewScaleUnit, unit.error());
    mBoxes.reviewScaleUnit->setText(*unit);
  }
}

// 经济类型 shows the name of its code in category 1; an empty value counts as 0, a text that is no
// whole number shows nothing.
void FinishRecord::showEconomicType(const QString& stored) const {
  QString name;
  const QString value = stored.isEmpty() ? QStringLiteral("0") : stored;
  if (mContext.connection && vb::isNumeric(value)) {
    const auto read = glossary::Get_Dic_Name(*mContext.connection, 1, int(vb::val(value)));
    if (!read) recordboxes::showReadFailure(sp(20), read.error());
    name = *read;
  }
  setText(sp(20), name);
}

}  // namespace registration
