/*
 * Carries an application between the rewrite screen's boxes and a row of its case table. The
 * record binder handles the plain boxes; around it, Put_Rec and Show_Rec treat the columns that
 * need converting, joining or a condition, and each should change together with its counterpart.
 * Project type and archive number have no box: they live in members that Show_Rec and Clear_Text
 * set and Put_Rec writes. Page-1 values are copied to the approval page by fillReviewCopies, which
 * therefore runs after the page-1 boxes are filled.
 */
#include "veltrane/registration/casescreen/RewriteRecord.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/FieldTable.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RecordRules.h"
#include "veltrane/registration/caselogic/RecordWrites.h"
#include "veltrane/registration/casescreen/RecordBoxes.h"
#include "veltrane/registration/casescreen/RewriteControls.h"
#include "veltrane/registration/casescreen/RewriteScreenKind.h"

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

const QString kOtherMineralsColumn = QStringLiteral("其它主矿种");
const QString kChangeFlagsColumn = QStringLiteral("变更类型");
const QString kIssueDateColumn = QStringLiteral("签发时间");
const QString kReviewerColumn = QStringLiteral("审查人");

// Gives 5 March 2024 as "2024/03/05", and an empty text when the column holds no valid date.
QString rightDateText(const db::Record& row, const QString& column) {
  const QDate date = row.date(column);
  return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

}  // namespace

// The kind and the controls are kept by reference and must outlive the record. bindBoxes runs in
// this body because a virtual call from the base constructor would not reach the boxOf of this
// class. The pages must be built by then, or the boxes are still null.
RewriteRecord::RewriteRecord(const RewriteScreenKind& kind, const RewriteControls& boxes, RecordContext context)
    : CaseRecord(kind.fields(), std::move(context)), mKind(kind), mBoxes(boxes), mProjType(kind.pendingType) {
  bindBoxes();
}

QWidget* RewriteRecord::boxOf(const QString& array, int index) const {
  if (array == mKind.p1Array) return mBoxes.p1DATA[size_t(index)];
  if (array == kSpArray) return mBoxes.SPdata[size_t(index)];
  // The empty test keeps a kind without a method list from matching an empty array name.
  if (!mKind.methodArray.isEmpty() && array == mKind.methodArray) return mBoxes.method;
  return nullptr;
}

// The first tick stands for the whole row of five; the loops over Check1 still test each box on
// its own.
bool RewriteRecord::hasTicks() const {
  return mBoxes.Check1[0] != nullptr;
}

// Builds the draft without touching boxes or members, so it can be called again after a failed
// save with the same result. Missing boxes are mostly skipped, which leaves their columns out of
// the draft.
casestore::CaseDraft RewriteRecord::Put_Rec() const {
  const auto& sp = mBoxes.SPdata;
  casestore::CaseDraft draft;
  mBinder.put(draft, caseTable());
  mBinder.putAcceptance(draft, sp[approvalbox::kAcceptanceDate]);
  if (mBoxes.KCDM) apply(draft, schema::kMainMineral, recordrules::mineralCode(text(mBoxes.KCDM)));
  // An empty holder adds no write for this column, unlike the main mineral, which is handed on
  // whenever its box exists.
  if (const QString others = text(mBoxes.other_KC); !others.isEmpty())
    apply(draft, kOtherMineralsColumn, ColumnWrite::of(others));
  if (mBoxes.grid) recordwrites::applyCoordinates(draft, mBoxes.grid->ZB_String());
  if (sp[approvalbox::kReviewer]) recordwrites::applyReviewer(draft, caseTable(), text(sp[approvalbox::kReviewer]));
  apply(draft, kIssueDateColumn,
        recordrules::issueDate(text(sp[approvalbox::kIssueYear]), text(sp[approvalbox::kIssueMonth]),
                               text(sp[approvalbox::kIssueDay])));
  if (mBoxes.economic) apply(draft, schema::kEconomicType, recordrules::economicType(mBoxes.economic->currentText()));
  // The district depends on dbUpgraded here, in Show_Rec and in Fill_From_XKZ; the three
  // conditions have to stay the same.
  if (QWidget* district = mBoxes.p1DATA[size_t(mKind.districtBox)]; mContext.dbUpgraded && district)
    apply(draft, schema::kDistrict, ColumnWrite::of(recordrules::districtNumber(text(district))));
  apply(draft, schema::kArchiveNo, ColumnWrite::of(mArchiveNo));
  std::array<bool, 5> ticks{};
  // A missing tick box counts as unticked.
  for (size_t i = 0; i < ticks.size(); ++i) ticks[i] = mBoxes.Check1[i] && mBoxes.Check1[i]->isChecked();
  if (hasTicks()) apply(draft, kChangeFlagsColumn, ColumnWrite::of(changeFlags(ticks)));
  // A ticked transfer overrides the type only in the draft: ticks 0,0,0,0,1 store the flags
  // "00001" and the type 60, while mProjType keeps its value.
  apply(draft, schema::kProjectType, ColumnWrite::of(ticks[changetick::kTransfer] ? qint16(60) : mProjType));
  return draft;
}

// The binder fills the plain boxes first, the converted columns follow, and the review copies come
// last because they read the boxes filled before them.
void RewriteRecord::Show_Rec(const db::Record& row) {
  const auto& sp = mBoxes.SPdata;
  mBinder.show(row);
  if (hasTicks()) setTicks(ticksOf(db::FieldText(row, kChangeFlagsColumn)));
  showMinerals(db::FieldText(row, schema::kMainMineral), db::FieldText(row, kOtherMineralsColumn));
  recordboxes::showEconomicType(mBoxes.economic, db::FieldText(row, schema::kEconomicType));
  // Emptied when the database is not upgraded, so the district of the row shown before does not
  // stay in the box.
  setText(mBoxes.p1DATA[size_t(mKind.districtBox)],
          mContext.dbUpgraded ? db::FieldText(row, schema::kDistrict) : QString());
  setText(sp[approvalbox::kReviewer], db::FieldText(row, kReviewerColumn));
  recordboxes::showIssueDate({sp[approvalbox::kIssueYear], sp[approvalbox::kIssueMonth], sp[approvalbox::kIssueDay]},
                             row.date(kIssueDateColumn));
  if (mBoxes.grid) {
    // The coordinate text is set before the grid is initialised; Clear_Text and Fill_From_XKZ keep
    // the same order.
    mBoxes.grid->setZB_String(db::FieldText(row, schema::kAreaCoords));
    mBoxes.grid->init_grid_graph();
  }
  // For a kind that sets nullTypeIsPending, a row without a project type counts as pending; for
  // the others the column's number is taken as it is.
  const bool pending = mKind.nullTypeIsPending && row.isNull(schema::kProjectType);
  mProjType = pending ? mKind.pendingType : qint16(row.number(schema::kProjectType));
  mArchiveNo = db::FieldText(row, schema::kArchiveNo);
  fillReviewCopies();
}

// Besides the boxes this resets the two values that have no box, the archive number and the
// project type. If the archive number stayed, the next Put_Rec would write the previous right's
// number into the new application.
void RewriteRecord::Clear_Text() {
  for (QWidget* box : mBoxes.p1DATA) setText(box, QString());
  mArchiveNo.clear();
  setText(mBoxes.KCDM, QString());
  setText(mBoxes.other_KC, QString());
  if (mBoxes.grid) {
    mBoxes.grid->setZB_String(QString());
    mBoxes.grid->init_grid_graph();
  }
  if (mBoxes.CALCOM) mBoxes.CALCOM->setEnabled(false);
  if (mBoxes.GRPHCOM) mBoxes.GRPHCOM->setEnabled(false);
  if (mBoxes.AREACOM) mBoxes.AREACOM->setEnabled(true);
  for (QWidget* box : mBoxes.SPdata) setText(box, QString());
  for (QComboBox* combo : {mBoxes.method, mBoxes.economic})
    if (combo) {
      combo->setCurrentIndex(-1);
      if (combo->isEditable()) combo->setEditText(QString());
    }
  mProjType = mKind.pendingType;
  // Unticking also reapplies the tick rules: the mineral box and the method list are locked, and
  // the four kinds of change besides the transfer are free again.
  if (hasTicks()) setTicks({});
}

// Runs through the kind's table of copies, where box is an index into SPdata or p1DATA depending
// on approvalPage.
void RewriteRecord::copyRight(const db::Record& right) const {
  for (const RightCopy& copy : mKind.rightCopies) {
    const QString column = copy.column.toString();
    QWidget* box = copy.approvalPage ? mBoxes.SPdata[size_t(copy.box)] : mBoxes.p1DATA[size_t(copy.box)];
    // With a format the column is read as a number, and the format must suit the type that number
    // returns, since it goes through a variable argument list. A null column empties the box
    // instead of being formatted.
    if (!copy.format)
      setText(box, db::FieldText(right, column));
    else
      setText(box, right.isNull(column) ? QString() : QString::asprintf(copy.format, right.number(column)));
  }
}

void RewriteRecord::Fill_From_XKZ(const db::Record& right, const QDate& today) {
  const auto field = [&right](const QString& column) { return db::FieldText(right, column); };
  // The table's copies go first, so where a line below fills the same box, the value set below
  // stands.
  copyRight(right);
  setText(mBoxes.p1DATA[formerbox::kValidFrom], rightDateText(right, schema::kValidFrom));
  setText(mBoxes.p1DATA[formerbox::kValidTo], rightDateText(right, schema::kValidTo));
  setText(mBoxes.p1DATA[size_t(mKind.districtBox)], mContext.dbUpgraded ? field(schema::kDistrict) : QString());
  recordboxes::showEconomicType(mBoxes.economic, field(schema::kEconomicType));
  if (mBoxes.method) mBoxes.method->setEditText(field(QStringLiteral("开采方式")));
  // A right without a main mineral leaves the mineral boxes and the unit labels as they are.
  if (const QString code = field(schema::kMainMineral); !code.isEmpty())
    showMinerals(code, field(kOtherMineralsColumn));
  if (mBoxes.grid) {
    mBoxes.grid->setZB_String(field(schema::kAreaCoords));
    mBoxes.grid->init_grid_graph();
  }
  if (mKind.fillSetsAcceptance)
    setText(mBoxes.SPdata[approvalbox::kAcceptanceDate], today.toString(QStringLiteral("yyyy/MM/dd")));
  // Needs the boxes filled above; run earlier, it would copy the values of the application shown
  // before.
  fillReviewCopies();
  if (hasTicks()) setTicks({});
}

// Reads the boxes rather than a row, so it also picks up edits that are not saved yet.
// RewriteScreen calls it whenever the approval page is shown.
void RewriteRecord::fillReviewCopies() const {
  const auto& sp = mBoxes.SPdata;
  for (const auto& [review, box] : mKind.reviewCopies) setText(sp[size_t(review)], text(mBoxes.p1DATA[size_t(box)]));
  setText(sp[approvalbox::kEconomicType],
          strings::StrAfterSpace(mBoxes.economic ? mBoxes.economic->currentText() : QString()));
  if (mBoxes.method) setText(sp[approvalbox::kMiningMethod], mBoxes.method->currentText());
  // A negative index means that page 1 has no box for other minerals. The approval page's mineral
  // then stays as showMinerals composed it from the hidden other_KC, because composing it here
  // would drop the others.
  if (mKind.otherMineralsBox < 0) return;
  setText(sp[approvalbox::kMineral],
          recordrules::reviewMineral(text(mBoxes.KCDM), text(mBoxes.p1DATA[size_t(mKind.otherMineralsBox)])));
  if (mBoxes.reviewScaleUnit && mBoxes.scaleUnit) mBoxes.reviewScaleUnit->setText(mBoxes.scaleUnit->text());
}

// Changes only what is enabled, not what is ticked. With ticks 1 and 4 set, the mineral box is
// open and boxes 0 to 3 are locked but keep their marks, so the flags still read "01001".
void RewriteRecord::applyTickRules() const {
  if (!hasTicks()) return;
  const auto ticked = [this](int i) { return mBoxes.Check1[size_t(i)] && mBoxes.Check1[size_t(i)]->isChecked(); };
  if (mBoxes.KCDM) mBoxes.KCDM->setEnabled(ticked(changetick::kMineral));
  if (mBoxes.KCDMcom) mBoxes.KCDMcom->setEnabled(ticked(changetick::kMineral));
  if (mBoxes.method) mBoxes.method->setEnabled(ticked(changetick::kMethod));
  // The loop ends before the transfer tick itself, which stays enabled so that it can be taken
  // back.
  for (int i = 0; i < changetick::kTransfer; ++i)
    if (QCheckBox* box = mBoxes.Check1[size_t(i)]) box->setEnabled(!ticked(changetick::kTransfer));
}

void RewriteRecord::setTicks(const std::array<bool, 5>& ticks) const {
  for (size_t i = 0; i < ticks.size(); ++i)
    if (mBoxes.Check1[i]) mBoxes.Check1[i]->setChecked(ticks[i]);
  // setChecked does not emit clicked, the signal that makes the screen apply the rules, so they
  // are applied here.
  applyTickRules();
}

// KCDM takes the code (with its name) and the unit labels follow; a hidden holder other_KC takes the
// other minerals, and the approval page's 开采矿种 both.
void RewriteRecord::showMinerals(const QString& code, const QString& others) const {
  // Must come first: it writes code and name into KCDM, and the review text below is composed from
  // that box.
  const std::optional<QString> unit = recordboxes::showMineral(mBoxes.KCDM, mContext, code);
  if (mBoxes.other_KC) {
    setText(mBoxes.other_KC, others);
    setText(mBoxes.SPdata[approvalbox::kMineral],
            code.isEmpty() ? QString() : recordrules::reviewMineral(text(mBoxes.KCDM), others));
  }
  // Without a unit both labels keep their former text.
  if (!unit) return;
  if (mBoxes.scaleUnit) mBoxes.scaleUnit->setText(*unit);
  if (mBoxes.reviewScaleUnit) mBoxes.reviewScaleUnit->setText(*unit);
}

// Character i stands for tick i: ticks 0 and 4 alone give "10001". ticksOf reads the same order
// back.
QString RewriteRecord::changeFlags(const std::array<bool, 5>& ticks) {
  QString flags;
  for (const bool ticked : ticks) flags += ticked ? u'1' : u'0';
  return flags;
}

std::array<bool, 5> RewriteRecord::ticksOf(const QString& flags) {
  std::array<bool, 5> ticks{};
  // Stops at the shorter of the two: "101" ticks boxes 0 and 2 and leaves 3 and 4 unticked, and
  // characters after the fifth are ignored.
  for (qsizetype i = 0; i < flags.size() && i < qsizetype(ticks.size()); ++i) ticks[size_t(i)] = flags.at(i) == u'1';
  return ticks;
}

}  // namespace registration
