/*
 * Moves one cancellation between its boxes, its stored row and the registered right it ends. The
 * binder handles the plain columns; the values that need a lookup, a conversion or a second box
 * are handled around it. Show_Rec and Fill_From_XKZ first fill page one and then derive the
 * approval page's copies from it, so their order of steps matters. The mineral code, the other
 * minerals, the archive number and the project type live in members, which Put_Rec stores without
 * asking the boxes.
 */
#include "veltrane/registration/finish/FinishRecord.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/Glossary.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/frame/BoxAccess.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RecordRules.h"
#include "veltrane/registration/caselogic/RecordWrites.h"
#include "veltrane/registration/casescreen/RecordBoxes.h"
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
  // Index in SPdata; the constructor passes over an entry whose box is null.
  int index;
  const char16_t* column;
  forms::BindKind kind;
  // An empty text means no mask.
  const char16_t* mask;
};
constexpr SummaryBox kSummary[] = {{approvalbox::kCaseUpperDepth, u"采深上限", forms::BindKind::Number, u""},
                                   {approvalbox::kCaseLowerDepth, u"采深下限", forms::BindKind::Number, u""},
                                   {approvalbox::kArea, u"矿区面积", forms::BindKind::Number, u"0.0000"},
                                   {approvalbox::kMiningMethod, u"开采方式", forms::BindKind::Text, u""},
                                   {approvalbox::kScale, u"生产规模", forms::BindKind::Number, u""}};

// A validity date as year and month; the box keeps the day, which is stored again unless the clerk
// types another date. A text that is no date is shown as stored.
void showMonth(QWidget* box, const db::Record& row, const QString& column) {
  if (!box) return;
  const QDate date = row.date(column);
  // 2021-03-15 shows as 2021/03 while the box keeps the 15th.
  if (date.isValid())
    forms::showDate(box, date, u"yyyy/mm");
  else
    setText(box, db::FieldText(row, column));
}

// Copies box to box and not by text, because a validity box shows only year and month and the day
// would be lost.
void copyDate(const QWidget* from, QWidget* to) {
  if (from && to) forms::copyBox(from, to);
}

}  // namespace

const QString& FinishRecord::table() {
  return finishFields().table();
}

// The boxes are bound in this body and not in the base constructor, where mBoxes does not exist
// yet and the boxOf override is not in effect.
FinishRecord::FinishRecord(FinishBoxes boxes, RecordContext context)
    : CaseRecord(finishFields(), std::move(context)), mBoxes(std::move(boxes)) {
  bindBoxes();
  for (const SummaryBox& s : kSummary)
    if (sp(s.index)) mBinder.bind(sp(s.index), QString::fromUtf16(s.column), s.kind, QString::fromUtf16(s.mask));
}

// Gives null for an unknown array name. The index itself is not checked: it must be 0 to 18 for
// zxDATA and 0 to 22 for SPdata.
QWidget* FinishRecord::boxOf(const QString& array, int index) const {
  if (array == kZxArray) return zx(index);
  if (array == kSpArray) return sp(index);
  return nullptr;
}

// Only builds the draft; nothing is stored here. Project type and archive number come from the
// members, so setProjectType and setArchiveNo must be called before it to take effect.
db::ReadResult<casestore::CaseDraft> FinishRecord::Put_Rec() const {
  casestore::CaseDraft draft;
  mBinder.put(draft, table());
  mBinder.putAcceptance(draft, sp(approvalbox::kAcceptanceDate));
  // The district column is touched only on an upgraded database, the same condition under which
  // Show_Rec and Fill_From_XKZ read it.
  if (mContext.dbUpgraded)
    apply(draft, schema::kDistrict, ColumnWrite::of(recordrules::districtNumber(text(zx(finishbox::kDistrict)))));
  // Stays 0 when the box is empty or there is no connection; showEconomicType shows 0 as an empty
  // box, so the two agree.
  int economic = 0;
  if (mContext.connection && !text(sp(approvalbox::kEconomicType)).isEmpty()) {
    const auto code = glossary::Get_Dic_Code(*mContext.connection, 1, text(sp(approvalbox::kEconomicType)));
    // Gives up the whole draft, so that a failed lookup is not stored as if the right had no
    // economic type.
    if (!code.ok()) return code.error();
    economic = *code;
  }
  // A negative code is stored as 0: qMax(-1, 0) is 0.
  apply(draft, schema::kEconomicType, ColumnWrite::of(qMax(economic, 0)));
  // Taken from the code held by showMineral, since the box shows only the name.
  apply(draft, schema::kMainMineral, recordrules::mineralCode(mKcdm));
  if (!mOtherKc.isEmpty()) apply(draft, QStringLiteral("其它主矿种"), ColumnWrite::of(mOtherKc));
  if (sp(approvalbox::kReviewer)) recordwrites::applyReviewer(draft, table(), text(sp(approvalbox::kReviewer)));
  apply(draft, QStringLiteral("签发时间"),
        recordrules::issueDate(text(sp(approvalbox::kIssueYear)), text(sp(approvalbox::kIssueMonth)),
                               text(sp(approvalbox::kIssueDay))));
  apply(draft, schema::kProjectType, ColumnWrite::of(mRecType));
  apply(draft, schema::kArchiveNo, ColumnWrite::of(mFoundDah));
  return draft;
}

void FinishRecord::Show_Rec(const db::Record& row) {
  // Must come first: the licence number and the review copies below are read from the page-one
  // boxes that this fills.
  mBinder.show(row);
  setText(sp(approvalbox::kReviewer), db::FieldText(row, QStringLiteral("审查人")));
  setText(sp(approvalbox::kLicenceNo), text(zx(finishbox::kFormerLicence)));
  // The approval page repeats the validity of the former licence, so both of its dates come from
  // the 原有效期 columns.
  showMonth(sp(approvalbox::kValidFrom), row, QStringLiteral("原有效期起"));
  showMonth(sp(approvalbox::kValidTo), row, QStringLiteral("原有效期止"));
  recordboxes::showIssueDate({sp(approvalbox::kIssueYear), sp(approvalbox::kIssueMonth), sp(approvalbox::kIssueDay)},
                             row.date(QStringLiteral("签发时间")));
  showEconomicType(db::FieldText(row, schema::kEconomicType));
  showMineral(db::FieldText(row, schema::kMainMineral), db::FieldText(row, QStringLiteral("其它主矿种")));
  // Without the upgraded structure the box is emptied, so the district of the case shown before
  // does not remain.
  setText(zx(finishbox::kDistrict), mContext.dbUpgraded ? db::FieldText(row, schema::kDistrict) : QString());
  // A Null type becomes 90, any stored type is kept: a completed row stays 1090.
  mRecType = row.isNull(schema::kProjectType) ? qint16(90) : qint16(row.number(schema::kProjectType));
  mFoundDah = db::FieldText(row, schema::kArchiveNo);
  fillReviewCopies();
}

// Also resets the members, which no box shows in full; clearing the boxes alone would let the next
// save store the old values.
void FinishRecord::Clear_Text() {
  for (QWidget* box : mBoxes.zxDATA) setText(box, QString());
  for (QWidget* box : mBoxes.SPdata) setText(box, QString());
  mFoundDah.clear();
  mKcdm.clear();
  mOtherKc.clear();
  mRecType = 90;
}

// Fills the form from the right but leaves the project type and the archive number alone; those
// are set through their own setters.
void FinishRecord::Fill_From_XKZ(const db::Record& right, const QDate& today) {
  const auto field = [&right](QStringView column) { return db::FieldText(right, column.toString()); };
  // Pairs a box with the register's column, which can differ from the column the cancellation
  // stores it in: 保有储量 is filled from 设计利用储量, and the right's current licence number becomes the
  // former licence.
  const std::pair<int, QStringView> plain[] = {{finishbox::kApplicant, schema::kApplicant},
                                               {finishbox::kPhone, u"电话"},
                                               {finishbox::kAddress, u"地址"},
                                               {finishbox::kPostcode, u"邮编"},
                                               {finishbox::kMineName, schema::kMineName},
                                               {finishbox::kFormerLicence, schema::kLicenceNo},
                                               {finishbox::kLegalPerson, u"法定代表人"},
                                               {finishbox::kFiller, u"填表人"},
                                               {finishbox::kReserves, u"设计利用储量"}};
  for (const auto& [index, column] : plain) setText(zx(index), field(column));
  showMonth(zx(finishbox::kValidFrom), right, schema::kValidFrom);
  showMonth(zx(finishbox::kValidTo), right, schema::kValidTo);
  setText(sp(approvalbox::kCaseUpperDepth), field(u"采深上限"));
  setText(sp(approvalbox::kCaseLowerDepth), field(u"采深下限"));
  // A Null area leaves the box empty, not a formatted zero; 1.5 shows as 1.5000, the mask kSummary
  // uses as well.
  setText(sp(approvalbox::kArea), right.isNull(schema::kMineArea)
                                      ? QString()
                                      : vb::formatText(field(schema::kMineArea), QStringLiteral("0.0000")));
  showEconomicType(field(schema::kEconomicType));
  // The register's 设计规模 goes into the box that is saved as 生产规模.
  setText(sp(approvalbox::kScale), field(u"设计规模"));
  setText(sp(approvalbox::kMiningMethod), field(u"开采方式"));
  // showMineral is called only for a right with a code; an empty code would make it clear the
  // mineral, which here stays as it was.
  if (const QString code = field(schema::kMainMineral); !code.isEmpty()) showMineral(code, field(u"其它主矿种"));
  setText(sp(approvalbox::kAcceptanceDate), vb::format(today, u"YYYY/MM/DD"));
  setText(sp(approvalbox::kLicenceNo), text(zx(finishbox::kFormerLicence)));
  // Works on the page-one boxes, so both showMonth calls above must have run.
  copyDate(zx(finishbox::kValidFrom), sp(approvalbox::kValidFrom));
  copyDate(zx(finishbox::kValidTo), sp(approvalbox::kValidTo));
  setText(sp(approvalbox::kValidPeriod), field(u"有效期限"));
  setText(zx(finishbox::kDistrict), mContext.dbUpgraded ? field(schema::kDistrict) : QString());
  fillReviewCopies();
}

// Copies one way, from page one to the approval page. It does not follow later typing by itself
// and has to be called again after a change.
void FinishRecord::fillReviewCopies() const {
  setText(sp(approvalbox::kHolder), text(zx(finishbox::kApplicant)));
  setText(sp(approvalbox::kAddress), text(zx(finishbox::kAddress)));
  setText(sp(approvalbox::kMineName), text(zx(finishbox::kMineName)));
}

// The mineral of a row: KCDM, its name (and the other minerals) in 开采矿种, its unit beside the scale.
// A row without one leaves the mineral empty.
void FinishRecord::showMineral(const QString& code, const QString& others) {
  // Cleared before the empty check, so that a row without a code also drops the mineral held
  // before.
  mKcdm.clear();
  mOtherKc = others;
  setText(sp(approvalbox::kMineral), QString());
  if (code.isEmpty()) return;
  mKcdm = code + u' ';
  // Without a cache the name is 未知, but the code is already held and is still saved. Other
  // minerals are joined on, as in 煤、铁.
  QString name =
      mContext.mineralCache ? glossary::GetMineralName(*mContext.mineralCache, code) : QStringLiteral("未知");
  if (!others.isEmpty()) name += QStringLiteral("、") + others;
  setText(sp(approvalbox::kMineral), name);
  if (mBoxes.reviewScaleUnit && mContext.connection) {
    const auto unit = glossary::GetDesignScaleUnit(*mContext.connection, code);
    if (!unit) recordboxes::showReadFailure(mBoxes.reviewScaleUnit, unit.error());
    mBoxes.reviewScaleUnit->setText(*unit);
  }
}

// 经济类型 shows the name of its code in category 1; a right without one (an empty value or 0, the
// code of the category's own row, whose name is the word 经济类型) and a text that is no whole number
// show nothing.
void FinishRecord::showEconomicType(const QString& stored) const {
  // Starts empty and is written to the box in every case, so a value that gives no name also wipes
  // the one shown before. Put_Rec turns the shown name back into its code through the same
  // category 1.
  QString name;
  if (mContext.connection && vb::isNumeric(stored) && int(vb::val(stored)) != 0) {
    const auto read = glossary::Get_Dic_Name(*mContext.connection, 1, int(vb::val(stored)));
    if (!read) recordboxes::showReadFailure(sp(approvalbox::kEconomicType), read.error());
    name = *read;
  }
  setText(sp(approvalbox::kEconomicType), name);
}

}  // namespace registration
