/*
 * Moves one change application between the screen's boxes and a database row. The record binder
 * carries the plain boxes, and the code around it converts the codes, coordinates, issue date and
 * tick flags that need more than a copy. The boxes hold the entered values; only the project type
 * and the archive number live in members, which Show_Rec, Clear_Text or the setters set and
 * Put_Rec writes out. When a row fills the boxes, the approval page's copies are refreshed after
 * the page-1 boxes, since they are read from those boxes.
 */
#include "veltrane/registration/update/ChangeRecord.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "forms/frame/CoordGrid.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RecordRules.h"
#include "veltrane/registration/caselogic/RecordWrites.h"
#include "veltrane/registration/casescreen/RecordBoxes.h"
#include "veltrane/registration/update/UpdateFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace registration {

namespace {

using recordboxes::setText;
using recordboxes::text;
using recordrules::ColumnWrite;
using recordwrites::apply;

// Also serves as the end of a loop: applyTickRules locks the boxes with lower indexes, so the
// transfer has to stay the last of the five ticks.
constexpr int kTransfer = updatebox::kTransferTick;

}  // namespace

const QString& ChangeRecord::table() {
  return updateFields().table();
}

// The binding is done in this body because boxOf is virtual and reads mBoxes; neither the override
// nor the member is available while the base constructor runs.
ChangeRecord::ChangeRecord(UpdateBoxes boxes, RecordContext context)
    : CaseRecord(updateFields(), std::move(context)), mBoxes(std::move(boxes)) {
  bindBoxes();
}

QWidget* ChangeRecord::boxOf(const QString& array, int index) const {
  if (array == kBgArray) return mBoxes.bgDATA[size_t(index)];
  if (array == kSpArray) return mBoxes.SPdata[size_t(index)];
  if (array == kMethodCombo) return mBoxes.Combo1;
  return nullptr;
}

casestore::CaseDraft ChangeRecord::Put_Rec() const {
  casestore::CaseDraft draft;
  mBinder.put(draft, table());
  mBinder.putAcceptance(draft, mBoxes.SPdata[approvalbox::kAcceptanceDate]);
  // A control the pages lack is skipped here, which leaves its column out of the draft instead of
  // writing an empty value over a stored one.
  if (mBoxes.KCDM) apply(draft, schema::kMainMineral, recordrules::mineralCode(text(mBoxes.KCDM)));
  if (mBoxes.grid) recordwrites::applyCoordinates(draft, mBoxes.grid->ZB_String());
  if (mBoxes.SPdata[approvalbox::kReviewer])
    recordwrites::applyReviewer(draft, table(), text(mBoxes.SPdata[approvalbox::kReviewer]));
  apply(draft, QStringLiteral("签发时间"),
        recordrules::issueDate(text(mBoxes.SPdata[approvalbox::kIssueYear]),
                               text(mBoxes.SPdata[approvalbox::kIssueMonth]),
                               text(mBoxes.SPdata[approvalbox::kIssueDay])));
  if (mBoxes.Combo3) apply(draft, schema::kEconomicType, recordrules::economicType(mBoxes.Combo3->currentText()));
  // The district depends on dbUpgraded in Show_Rec and Fill_From_XKZ as well; the three conditions
  // have to stay alike, or a district could be written that was never shown.
  if (mContext.dbUpgraded && mBoxes.bgDATA[updatebox::kDistrict])
    apply(draft, schema::kDistrict,
          ColumnWrite::of(recordrules::districtNumber(text(mBoxes.bgDATA[updatebox::kDistrict]))));
  apply(draft, schema::kArchiveNo, ColumnWrite::of(mArchiveNo));
  std::array<bool, 5> ticks{};
  // A missing tick box counts as unticked, so the flags keep their five places.
  for (size_t i = 0; i < ticks.size(); ++i) ticks[i] = mBoxes.Check1[i] && mBoxes.Check1[i]->isChecked();
  apply(draft, QStringLiteral("变更类型"), ColumnWrite::of(changeFlags(ticks)));
  // A transfer is stored as project type 60 whatever mProjType holds, and the member itself stays
  // unchanged. With the second and fifth boxes ticked, the row gets the flags "01001" and type 60;
  // without the fifth, a new application gets 20.
  apply(draft, schema::kProjectType, ColumnWrite::of(ticks[kTransfer] ? qint16(60) : mProjType));
  return draft;
}

void ChangeRecord::Show_Rec(const db::Record& row) {
  mBinder.show(row);
  setTicks(ticksOf(db::FieldText(row, QStringLiteral("变更类型"))));
  showMineral(db::FieldText(row, schema::kMainMineral));
  recordboxes::showEconomicType(mBoxes.Combo3, db::FieldText(row, schema::kEconomicType));
  setText(mBoxes.bgDATA[updatebox::kDistrict], mContext.dbUpgraded ? db::FieldText(row, schema::kDistrict) : QString());
  setText(mBoxes.SPdata[approvalbox::kReviewer], db::FieldText(row, QStringLiteral("审查人")));
  recordboxes::showIssueDate({mBoxes.SPdata[approvalbox::kIssueYear], mBoxes.SPdata[approvalbox::kIssueMonth],
                              mBoxes.SPdata[approvalbox::kIssueDay]},
                             row.date(QStringLiteral("签发时间")));
  if (mBoxes.grid) {
    mBoxes.grid->setZB_String(db::FieldText(row, schema::kAreaCoords));
    mBoxes.grid->init_grid_graph();
  }
  // Kept from the row because no box shows them; the next Put_Rec writes them back.
  mProjType = qint16(row.number(schema::kProjectType));
  mArchiveNo = db::FieldText(row, schema::kArchiveNo);
  // Has to come last: it reads the applicant, depths, area, mineral and lists from the boxes
  // filled above, and overwrites the approval boxes with them.
  fillReviewCopies();
}

void ChangeRecord::Clear_Text() {
  for (QWidget* box : mBoxes.bgDATA) setText(box, QString());
  mArchiveNo.clear();
  setText(mBoxes.KCDM, QString());
  if (mBoxes.grid) {
    mBoxes.grid->setZB_String(QString());
    mBoxes.grid->init_grid_graph();
  }
  if (mBoxes.CALCOM) mBoxes.CALCOM->setEnabled(false);
  if (mBoxes.GRPHCOM) mBoxes.GRPHCOM->setEnabled(false);
  if (mBoxes.AREACOM) mBoxes.AREACOM->setEnabled(true);
  for (QWidget* box : mBoxes.SPdata) setText(box, QString());
  // An editable list can hold typed text that matches no entry, so its edit text is emptied as
  // well as its selection.
  for (QComboBox* combo : {mBoxes.Combo1, mBoxes.Combo3})
    if (combo) {
      combo->setCurrentIndex(-1);
      if (combo->isEditable()) combo->setEditText(QString());
    }
  mProjType = 20;
  // Unticking also runs the tick rules, so an emptied form has the mineral box and the method list
  // locked and the first four kinds open again.
  setTicks({});
}

// Reads the right's row directly instead of through the binder, because its columns differ from
// those of the application: 设计规模 goes to the box saved as 生产规模, and 设计利用储量 to the one saved as
// 保有储量. The reason, the project type and the archive number are left alone; the last has its own
// setter.
void ChangeRecord::Fill_From_XKZ(const db::Record& right) {
  const auto field = [&right](QStringView column) { return db::FieldText(right, column.toString()); };
  const auto& b = mBoxes.bgDATA;
  const std::pair<int, QStringView> plain[] = {{updatebox::kApplicant, schema::kApplicant},
                                               {updatebox::kPhone, u"电话"},
                                               {updatebox::kAddress, u"地址"},
                                               {updatebox::kPostcode, u"邮编"},
                                               {updatebox::kMineName, schema::kMineName},
                                               {updatebox::kAuthority, u"项目审批机关"},
                                               {updatebox::kApprovalNo, u"批准文号"},
                                               {updatebox::kLegalPerson, u"法定代表人"},
                                               {updatebox::kFiller, u"填表人"},
                                               {updatebox::kUpperDepth, u"采深上限"},
                                               {updatebox::kLowerDepth, u"采深下限"},
                                               {updatebox::kOtherMinerals, u"其它主矿种"},
                                               {updatebox::kScale, u"设计规模"},
                                               {updatebox::kReserves, u"设计利用储量"}};
  for (const auto& [index, column] : plain) setText(b[size_t(index)], field(column));
  // The right's current licence number becomes the former licence of the application.
  setText(b[updatebox::kFormerLicence], field(schema::kLicenceNo));
  const auto dateText = [&right](QStringView column) {
    const QDate date = right.date(column.toString());
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
  };
  setText(b[updatebox::kValidFrom], dateText(schema::kValidFrom));
  setText(b[updatebox::kValidTo], dateText(schema::kValidTo));
  // A null column gives an empty box, not a zero. The formats match those of the field table,
  // "0.0000" for the area and "0.00" for the fee: an area of 1.23456 shows as 1.2346.
  const auto number = [&](QStringView column, const char* format) {
    return right.isNull(column.toString()) ? QString() : QString::asprintf(format, right.number(column.toString()));
  };
  setText(b[updatebox::kArea], number(schema::kMineArea, "%.4f"));
  setText(b[updatebox::kUseFee], number(schema::kUseFee, "%.2f"));
  setText(b[updatebox::kDistrict], mContext.dbUpgraded ? field(schema::kDistrict) : QString());
  recordboxes::showEconomicType(mBoxes.Combo3, field(schema::kEconomicType));
  if (mBoxes.Combo1) mBoxes.Combo1->setEditText(field(u"开采方式"));
  // An empty code skips this step, so the mineral box and both unit labels keep their text.
  if (const QString code = field(schema::kMainMineral); !code.isEmpty()) showMineral(code);
  if (mBoxes.grid) {
    mBoxes.grid->setZB_String(field(schema::kAreaCoords));
    mBoxes.grid->init_grid_graph();
  }
  fillReviewCopies();
  // The copied mineral and method stay visible but locked until the applicant ticks the matching
  // kind of change.
  setTicks({});
}

// Copies what the boxes hold at this moment, with no lasting link between them, so it must be
// called again after a page-1 value changes. It is const because only widgets change, not the
// record's members.
void ChangeRecord::fillReviewCopies() const {
  const auto sp = [this](int i) { return mBoxes.SPdata[size_t(i)]; };
  const auto bg = [this](int i) { return text(mBoxes.bgDATA[size_t(i)]); };
  setText(sp(approvalbox::kHolder), bg(updatebox::kApplicant));
  setText(sp(approvalbox::kAddress), bg(updatebox::kAddress));
  setText(sp(approvalbox::kMineName), bg(updatebox::kMineName));
  setText(sp(approvalbox::kCaseUpperDepth), bg(updatebox::kUpperDepth));
  setText(sp(approvalbox::kCaseLowerDepth), bg(updatebox::kLowerDepth));
  setText(sp(approvalbox::kArea), bg(updatebox::kArea));
  // Entries read "code. name"; the approval page takes the part after the blank.
  setText(sp(approvalbox::kEconomicType),
          strings::StrAfterSpace(mBoxes.Combo3 ? mBoxes.Combo3->currentText() : QString()));
  setText(sp(approvalbox::kScale), bg(updatebox::kScale));
  setText(sp(approvalbox::kMiningMethod), mBoxes.Combo1 ? mBoxes.Combo1->currentText() : QString());
  setText(sp(approvalbox::kMineral), recordrules::reviewMineral(text(mBoxes.KCDM), bg(updatebox::kOtherMinerals)));
  if (mBoxes.reviewScaleUnit && mBoxes.scaleUnit) mBoxes.reviewScaleUnit->setText(mBoxes.scaleUnit->text());
}

// Changes only what can be edited, never a value or a tick. A missing tick box counts as unticked
// and so locks its field.
void ChangeRecord::applyTickRules() const {
  const auto ticked = [this](int i) { return mBoxes.Check1[size_t(i)] && mBoxes.Check1[size_t(i)]->isChecked(); };
  if (mBoxes.KCDM) mBoxes.KCDM->setEnabled(ticked(updatebox::kMineralTick));
  if (mBoxes.KCDMcom) mBoxes.KCDMcom->setEnabled(ticked(updatebox::kMineralTick));
  if (mBoxes.Combo1) mBoxes.Combo1->setEnabled(ticked(updatebox::kMethodTick));
  // Locking leaves the ticks as they are, so kinds ticked before the transfer still reach the
  // stored flags. The transfer's own box is outside the loop and keeps its state.
  for (int i = 0; i < kTransfer; ++i)
    if (QCheckBox* box = mBoxes.Check1[size_t(i)]) box->setEnabled(!ticked(kTransfer));
}

// Calls the rules itself instead of relying on the boxes' signals, since a check box whose state
// does not change emits no toggled signal.
void ChangeRecord::setTicks(const std::array<bool, 5>& ticks) const {
  for (size_t i = 0; i < ticks.size(); ++i)
    if (mBoxes.Check1[i]) mBoxes.Check1[i]->setChecked(ticks[i]);
  applyTickRules();
}

// The lookup fills the mineral box and may return the unit of the production scale; without one
// both labels keep their text, so page 1 and the approval page stay in step.
void ChangeRecord::showMineral(const QString& code) const {
  const std::optional<QString> unit = recordboxes::showMineral(mBoxes.KCDM, mContext, code);
  if (!unit) return;
  if (mBoxes.scaleUnit) mBoxes.scaleUnit->setText(*unit);
  if (mBoxes.reviewScaleUnit) mBoxes.reviewScaleUnit->setText(*unit);
}

// Box 0 gives the first character: ticks on boxes 1 and 4 give "01001". ticksOf reads the same
// order back, so the two must change together.
QString ChangeRecord::changeFlags(const std::array<bool, 5>& ticks) {
  QString flags;
  for (const bool ticked : ticks) flags += ticked ? u'1' : u'0';
  return flags;
}

// Characters past the fifth are ignored: "0110011" ticks boxes 1 and 2 only, and an empty text
// ticks none.
std::array<bool, 5> ChangeRecord::ticksOf(const QString& flags) {
  std::array<bool, 5> ticks{};
  for (qsizetype i = 0; i < flags.size() && i < qsizetype(ticks.size()); ++i) ticks[size_t(i)] = flags.at(i) == u'1';
  return ticks;
}

// The indexes run over the box arrays, so the text arrays must be at least as long, 21 and 23 now.
// The result is a copy; later typing does not reach it.
ChangeTexts ChangeTexts::of(const UpdateBoxes& boxes) {
  ChangeTexts texts;
  for (size_t i = 0; i < boxes.bgDATA.size(); ++i) texts.bg[i] = text(boxes.bgDATA[i]);
  for (size_t i = 0; i < boxes.SPdata.size(); ++i) texts.sp[i] = text(boxes.SPdata[i]);
  texts.kcdm = text(boxes.KCDM);
  return texts;
}

}  // namespace registration
