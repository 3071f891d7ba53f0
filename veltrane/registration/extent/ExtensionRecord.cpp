/*
 * Moves one extension application between the screen's boxes and a row of its table, in both
 * directions, and can also start it from the row of a registered right. The binder carries the
 * plain fields listed in the field table; coded, joined or conditional values are added by hand
 * around it. Two values have no box, the project type and the archive number, so they live in
 * members that must be set before Put_Rec reads them. After each filling the locked approval
 * copies are derived again from page one.
 */
#include "veltrane/registration/extent/ExtensionRecord.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RecordRules.h"
#include "veltrane/registration/caselogic/RecordWrites.h"
#include "veltrane/registration/casescreen/RecordBoxes.h"
#include "veltrane/registration/extent/ExtentFields.h"

#include <QComboBox>
#include <QLabel>

namespace registration {

namespace {

using recordboxes::setText;
using recordboxes::text;
using recordrules::ColumnWrite;
using recordwrites::apply;

}  // namespace

// The name comes from the field table, so the binder and the hand-written columns address the same
// table.
const QString& ExtensionRecord::table() {
  return extentFields().table();
}

// The boxes are bound in the body, not by the base class: while the base constructor runs, mBoxes
// does not exist yet and a virtual call would not reach boxOf here.
ExtensionRecord::ExtensionRecord(ExtentBoxes boxes, RecordContext context)
    : CaseRecord(extentFields(), std::move(context)), mBoxes(std::move(boxes)) {
  bindBoxes();
}

// Combo1 yields null here, because Put_Rec and Show_Rec treat the economic type themselves. The
// index is not checked: it must stay below 14 for yxDATA and below 23 for SPdata.
QWidget* ExtensionRecord::boxOf(const QString& array, int index) const {
  if (array == kYxArray) return mBoxes.yxDATA[size_t(index)];
  if (array == kSpArray) return mBoxes.SPdata[size_t(index)];
  return nullptr;
}

// Builds the draft without touching the database or changing the record. The binder's fields come
// first, then the columns that need a conversion or have no box.
casestore::CaseDraft ExtensionRecord::Put_Rec() const {
  casestore::CaseDraft draft;
  mBinder.put(draft, table());
  mBinder.putAcceptance(draft, mBoxes.SPdata[approvalbox::kAcceptanceDate]);
  // The archive number comes from the last lookup or the last shown row, not from a box, so it
  // must be current before saving.
  apply(draft, schema::kArchiveNo, ColumnWrite::of(mArchiveNo));
  if (mBoxes.Combo1) apply(draft, schema::kEconomicType, recordrules::economicType(mBoxes.Combo1->currentText()));
  // The district column is written solely on an upgraded database. The box text is turned into a
  // number first, and Show_Rec empties the box under the opposite condition.
  if (mContext.dbUpgraded && mBoxes.yxDATA[extentbox::kDistrict])
    apply(draft, schema::kDistrict,
          ColumnWrite::of(recordrules::districtNumber(text(mBoxes.yxDATA[extentbox::kDistrict]))));
  // KCDM holds the code together with the mineral's name, so the code has to be taken out of the
  // text before it is stored.
  apply(draft, schema::kMainMineral, recordrules::mineralCode(text(mBoxes.KCDM)));
  // An empty text adds no column to the draft, rather than writing an empty value.
  if (const QString others = text(mBoxes.other_KC); !others.isEmpty())
    apply(draft, QStringLiteral("其它主矿种"), ColumnWrite::of(others));
  if (mBoxes.SPdata[approvalbox::kReviewer])
    recordwrites::applyReviewer(draft, table(), text(mBoxes.SPdata[approvalbox::kReviewer]));
  // Year, month and day stand in three boxes but are stored as one date; Show_Rec splits it again.
  apply(draft, QStringLiteral("签发时间"),
        recordrules::issueDate(text(mBoxes.SPdata[approvalbox::kIssueYear]),
                               text(mBoxes.SPdata[approvalbox::kIssueMonth]),
                               text(mBoxes.SPdata[approvalbox::kIssueDay])));
  apply(draft, schema::kProjectType, ColumnWrite::of(mProjType));
  return draft;
}

// Loads the boxes first and the two members after them. Values the binder does not carry are set
// by hand, mirroring Put_Rec.
void ExtensionRecord::Show_Rec(const db::Record& row) {
  mBinder.show(row);
  recordboxes::showEconomicType(mBoxes.Combo1, db::FieldText(row, schema::kEconomicType));
  setText(mBoxes.yxDATA[extentbox::kDistrict], mContext.dbUpgraded ? db::FieldText(row, schema::kDistrict) : QString());
  setText(mBoxes.SPdata[approvalbox::kReviewer], db::FieldText(row, QStringLiteral("审查人")));
  recordboxes::showIssueDate({mBoxes.SPdata[approvalbox::kIssueYear], mBoxes.SPdata[approvalbox::kIssueMonth],
                              mBoxes.SPdata[approvalbox::kIssueDay]},
                             row.date(QStringLiteral("签发时间")));
  showMinerals(db::FieldText(row, schema::kMainMineral), db::FieldText(row, QStringLiteral("其它主矿种")));
  // A Null type counts as a new application and becomes 30; any other number is kept as it stands,
  // so saving an older row writes its own type back.
  mProjType = row.isNull(schema::kProjectType) ? kPendingType : qint16(row.number(schema::kProjectType));
  mArchiveNo = db::FieldText(row, schema::kArchiveNo);
  // This comes last because the copies are read out of the page-one boxes and Combo1, which must
  // already show the new row.
  fillReviewCopies();
}

// Resets the members along with the boxes; otherwise the next Put_Rec would write the previous
// application's archive number and project type.
void ExtensionRecord::Clear_Text() {
  for (QWidget* box : mBoxes.yxDATA) setText(box, QString());
  mArchiveNo.clear();
  if (mBoxes.Combo1) {
    // An editable list can hold typed text that matches no entry, so both the choice and the text
    // are cleared.
    mBoxes.Combo1->setCurrentIndex(-1);
    mBoxes.Combo1->setEditText(QString());
  }
  for (QWidget* box : mBoxes.SPdata) setText(box, QString());
  setText(mBoxes.KCDM, QString());
  setText(mBoxes.other_KC, QString());
  mProjType = kPendingType;
}

// Overwrites the application boxes with the right's data. It sets neither project type nor archive
// number: the caller passes the latter through setArchiveNo.
void ExtensionRecord::Fill_From_XKZ(const db::Record& right, const QDate& today) {
  const auto field = [&right](QStringView column) { return db::FieldText(right, column.toString()); };
  const auto& x = mBoxes.yxDATA;
  // Pairs a box with the right's column that feeds it. The names may differ: the right's own
  // licence number becomes the application's former licence, and its 设计规模 the scale.
  const std::pair<int, QStringView> plain[] = {{extentbox::kApplicant, schema::kApplicant},
                                               {extentbox::kPhone, u"电话"},
                                               {extentbox::kAddress, u"地址"},
                                               {extentbox::kPostcode, u"邮编"},
                                               {extentbox::kMineName, schema::kMineName},
                                               {extentbox::kFormerLicence, schema::kLicenceNo},
                                               {extentbox::kLegalPerson, u"法定代表人"},
                                               {extentbox::kFiller, u"填表人"},
                                               {extentbox::kScale, u"设计规模"}};
  for (const auto& [index, column] : plain) setText(x[size_t(index)], field(column));
  // An invalid or missing date gives an empty text, so the box stays blank.
  const auto dateText = [&right](QStringView column) {
    const QDate date = right.date(column.toString());
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
  };
  setText(x[extentbox::kValidFrom], dateText(schema::kValidFrom));
  setText(x[extentbox::kValidTo], dateText(schema::kValidTo));
  setText(x[extentbox::kDistrict], mContext.dbUpgraded ? field(schema::kDistrict) : QString());
  const auto& s = mBoxes.SPdata;
  setText(s[approvalbox::kCaseUpperDepth], field(u"采深上限"));
  setText(s[approvalbox::kCaseLowerDepth], field(u"采深下限"));
  // A Null area leaves the box empty instead of showing 0.0000; a value of 1.5 appears as 1.5000,
  // the format the field table gives this box.
  setText(s[approvalbox::kArea],
          right.isNull(schema::kMineArea) ? QString() : QString::asprintf("%.4f", right.number(schema::kMineArea)));
  recordboxes::showEconomicType(mBoxes.Combo1, field(schema::kEconomicType));
  setText(s[approvalbox::kMiningMethod], field(u"开采方式"));
  if (const QString code = field(schema::kMainMineral); !code.isEmpty()) showMinerals(code, field(u"其它主矿种"));
  setText(s[approvalbox::kAcceptanceDate], today.toString(QStringLiteral("yyyy/MM/dd")));
  // The application's reserves start from the right's 设计利用储量, a differently named column.
  setText(x[extentbox::kReserves], field(u"设计利用储量"));
  fillReviewCopies();
}

// Copies one way, from page one to the approval page, so repeating it is harmless. The economic
// type drops the code of its "code. name" entry and keeps the name.
void ExtensionRecord::fillReviewCopies() const {
  const auto sp = [this](int i) { return mBoxes.SPdata[size_t(i)]; };
  const auto yx = [this](int i) { return text(mBoxes.yxDATA[size_t(i)]); };
  setText(sp(approvalbox::kHolder), yx(extentbox::kApplicant));
  setText(sp(approvalbox::kAddress), yx(extentbox::kAddress));
  setText(sp(approvalbox::kMineName), yx(extentbox::kMineName));
  setText(sp(approvalbox::kScale), yx(extentbox::kScale));
  setText(sp(approvalbox::kEconomicType),
          strings::StrAfterSpace(mBoxes.Combo1 ? mBoxes.Combo1->currentText() : QString()));
}

// KCDM takes the code (with its name) and other_KC the other minerals; 开采矿种 and the unit labels follow.
void ExtensionRecord::showMinerals(const QString& code, const QString& others) const {
  const std::optional<QString> unit = recordboxes::showMineral(mBoxes.KCDM, mContext, code);
  setText(mBoxes.other_KC, others);
  // Reads KCDM back after showMineral has filled it, so the order matters. Without a code the text
  // is empty, even if other minerals are given.
  setText(mBoxes.SPdata[approvalbox::kMineral],
          code.isEmpty() ? QString() : recordrules::reviewMineral(text(mBoxes.KCDM), others));
  // When no unit is returned, both labels keep the text they have.
  if (!unit) return;
  if (mBoxes.scaleUnit) mBoxes.scaleUnit->setText(*unit);
  if (mBoxes.reviewScaleUnit) mBoxes.reviewScaleUnit->setText(*unit);
}

}  // namespace registration
