/*
 * Moves one delineation between the screen's boxes and a database row. Put_Rec() and Show_Rec()
 * each let the record binder handle the plain columns first and then treat by hand those that need
 * converting, joining or a gate. The two methods must stay mirror images: a column added by hand
 * to one needs its counterpart in the other and a place in Clear_Text(). Besides the boxes, the
 * object keeps the project type and the exploration licence number of the row shown, which both
 * outlive a change in the boxes.
 */
#include "veltrane/registration/prearea/PreAreaRecord.h"

#include "veltrane/registration/newreg/ApplicationRecord.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/frame/CoordGrid.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RecordRules.h"
#include "veltrane/registration/caselogic/RecordWrites.h"
#include "veltrane/registration/casescreen/RecordBoxes.h"
#include "veltrane/registration/prearea/PreAreaFields.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace registration {

namespace {

using recordboxes::setText;
using recordboxes::text;
using recordrules::ColumnWrite;
using recordwrites::apply;

// Shared by the list entry and the comparison in acquisitionChosen(), so the two cannot drift
// apart.
const QString kExplorationTransfer = QStringLiteral("探矿权转采矿权");

}  // namespace

const QString& PreAreaRecord::table() {
  return preAreaFields().table();
}

PreAreaRecord::PreAreaRecord(PreAreaBoxes boxes, RecordContext context)
    : CaseRecord(preAreaFields(), std::move(context)), mBoxes(std::move(boxes)) {
  // Called in the constructor body because binding reaches the boxes through the virtual boxOf(),
  // which reads mBoxes; while the base class is being constructed neither is ready.
  bindBoxes();
}

// The index is used without a range check, so the field table may name only 0 to 23 for p1DATA and
// 0 to 10 for SPdata. Another array name gives null.
QWidget* PreAreaRecord::boxOf(const QString& array, int index) const {
  if (array == kPreAreaP1) return mBoxes.p1DATA[size_t(index)];
  if (array == kPreAreaSp) return mBoxes.SPdata[size_t(index)];
  return nullptr;
}

bool PreAreaRecord::versionGateOpen(const QString& dbVersion) {
  if (dbVersion.isEmpty()) return false;
  // The text after the two letters is read as one decimal number, not as parts split at the dot:
  // "CK3.5" gives 3.5, and "CK3.10" would give 3.1, which is below the limit.
  return vb::val(dbVersion.mid(2)) > 3.4;
}

QStringList PreAreaRecord::acquisitionEntries() {
  return {kExplorationTransfer, QStringLiteral("竞争出让"), QStringLiteral("协议出让"), QStringLiteral("无偿")};
}

qint16 PreAreaRecord::TranGetStyeFromTextToCode(const QString& text) {
  // The stored code is the position in acquisitionEntries() plus one, for example 协议出让 at index 2
  // gives 3. Reordering the list or inserting an entry would change the meaning of codes already
  // saved.
  const qsizetype index = acquisitionEntries().indexOf(text);
  return index < 0 ? qint16(0) : qint16(index + 1);
}

casestore::CaseDraft PreAreaRecord::Put_Rec() const {
  casestore::CaseDraft draft;
  mBinder.put(draft, table());
  mBinder.putAcceptance(draft, mBoxes.SPdata[preareabox::kAcceptanceDate]);
  const auto& p = mBoxes.p1DATA;
  apply(draft, schema::kMainMineral, recordrules::mineralCode(text(mBoxes.KCDM)));
  const QString period = text(p[preareabox::kPeriod]);
  // An empty period is written as Null and not as an empty text.
  apply(draft, QStringLiteral("保留期限"), period.isEmpty() ? ColumnWrite::null() : ColumnWrite::of(period));
  if (upgraded()) {
    apply(draft, QStringLiteral("其它主矿种"), ColumnWrite::of(text(p[preareabox::kOtherMinerals])));
    apply(draft, schema::kDistrict, ColumnWrite::of(recordrules::districtNumber(text(p[preareabox::kDistrict]))));
  }
  if (versioned()) {
    // With no entry chosen the index is -1 and the method becomes an empty text, which the next
    // lines store together with code 0.
    const QString method = mBoxes.KnCOM && mBoxes.KnCOM->currentIndex() >= 0 ? mBoxes.KnCOM->currentText() : QString();
    apply(draft, QStringLiteral("采矿权取得方式"), ColumnWrite::of(method));
    apply(draft, QStringLiteral("取得方式代码"), ColumnWrite::of(TranGetStyeFromTextToCode(method)));
    apply(draft, QStringLiteral("勘查许可证号"), ColumnWrite::of(text(p[preareabox::kExplorationLicence])));
    const QString total = text(p[preareabox::kTotalReserves]);
    // Three outcomes: an empty box writes Null, a number is written as a double, and a text that
    // does not convert adds nothing to the draft here.
    if (total.isEmpty())
      apply(draft, QStringLiteral("总储量"), ColumnWrite::null());
    else if (const std::optional<double> number = vb::cDbl(total))
      apply(draft, QStringLiteral("总储量"), ColumnWrite::of(*number));
  }
  if (mBoxes.grid) recordwrites::applyCoordinates(draft, mBoxes.grid->ZB_String());
  recordwrites::applyReviewer(draft, table(), text(mBoxes.SPdata[preareabox::kReviewer]));
  apply(
      draft, QStringLiteral("签发时间"),
      recordrules::issueDate(text(mBoxes.SPdata[preareabox::kIssueYear]), text(mBoxes.SPdata[preareabox::kIssueMonth]),
                             text(mBoxes.SPdata[preareabox::kIssueDay])));
  apply(draft, schema::kProjectType, ColumnWrite::of(mProjType));
  return draft;
}

void PreAreaRecord::Show_Rec(const db::Record& row) {
  const auto& p = mBoxes.p1DATA;
  mBinder.show(row);
  showMineral(db::FieldText(row, schema::kMainMineral));
  setText(p[preareabox::kPeriod], db::FieldText(row, QStringLiteral("保留期限")));
  // On a database without these columns the boxes are emptied, so that values of the row shown
  // before do not remain.
  setText(p[preareabox::kOtherMinerals], upgraded() ? db::FieldText(row, QStringLiteral("其它主矿种")) : QString());
  setText(p[preareabox::kDistrict], upgraded() ? db::FieldText(row, schema::kDistrict) : QString());
  // Taken before the acquisition list is set, so that a run of acquisitionChosen() refills the box
  // from this row and not from the previous one.
  mStoredExploration = db::FieldText(row, QStringLiteral("勘查许可证号"));
  if (versioned()) {
    // The list's choice runs acquisitionChosen(), which empties 勘查许可证号; the stored value is set
    // after it.
    ApplicationRecord::Set_Combo_Data(mBoxes.KnCOM, db::FieldText(row, QStringLiteral("采矿权取得方式")));
    setText(p[preareabox::kExplorationLicence], db::FieldText(row, QStringLiteral("勘查许可证号")));
    setText(p[preareabox::kTotalReserves], db::FieldText(row, QStringLiteral("总储量")));
    // The reserve unit is derived from the text of the capacity unit label, which showMineral()
    // has set above; the mineral must therefore be shown first.
    if (mBoxes.scaleUnit && mBoxes.reserveUnit)
      if (const std::optional<QString> unit = recordrules::reserveUnit(mBoxes.scaleUnit->text()))
        mBoxes.reserveUnit->setText(*unit);
  }
  setText(mBoxes.SPdata[preareabox::kReviewer], db::FieldText(row, QStringLiteral("审查人")));
  recordboxes::showIssueDate({mBoxes.SPdata[preareabox::kIssueYear], mBoxes.SPdata[preareabox::kIssueMonth],
                              mBoxes.SPdata[preareabox::kIssueDay]},
                             row.date(QStringLiteral("签发时间")));
  mProjType = row.isNull(schema::kProjectType) ? qint16(10) : qint16(row.number(schema::kProjectType));
  if (mBoxes.grid) {
    mBoxes.grid->setZB_String(db::FieldText(row, schema::kAreaCoords));
    mBoxes.grid->init_grid_graph();
  }
  // Comes after the binder has filled the applicant and zone name on the first page, since it
  // copies from those boxes.
  fillReviewCopies();
}

void PreAreaRecord::Clear_Text() {
  mBinder.clear();
  // Both arrays are emptied in full, which also covers boxes written by hand in Show_Rec(), such
  // as the period and the three parts of the issue date. The mineral box belongs to neither array
  // and needs its own call.
  for (QWidget* box : mBoxes.p1DATA) setText(box, QString());
  for (QWidget* box : mBoxes.SPdata) setText(box, QString());
  setText(mBoxes.KCDM, QString());
  if (mBoxes.grid) {
    mBoxes.grid->setZB_String(QString());
    mBoxes.grid->init_grid_graph();
  }
  if (mBoxes.CALCOM) mBoxes.CALCOM->setEnabled(false);
  if (mBoxes.GRPHCOM) mBoxes.GRPHCOM->setEnabled(false);
  if (mBoxes.AREACOM) mBoxes.AREACOM->setEnabled(true);
  mProjType = 10;
  // Without this, choosing 探矿权转采矿权 in a new application would bring back the licence number of the
  // row shown before.
  mStoredExploration.clear();
}

void PreAreaRecord::fillReviewCopies() const {
  setText(mBoxes.SPdata[preareabox::kReviewApplicant], text(mBoxes.p1DATA[preareabox::kApplicant]));
  setText(mBoxes.SPdata[preareabox::kReviewZoneName], text(mBoxes.p1DATA[preareabox::kZoneName]));
}

void PreAreaRecord::acquisitionChosen() const {
  QWidget* licence = mBoxes.p1DATA[preareabox::kExplorationLicence];
  if (!licence || !mBoxes.KnCOM) return;
  const bool transfer = mBoxes.KnCOM->currentText() == kExplorationTransfer;
  setText(licence, transfer ? mStoredExploration : QString());
  licence->setEnabled(transfer);
}

void PreAreaRecord::showMineral(const QString& code) const {
  const std::optional<QString> unit = recordboxes::showMineral(mBoxes.KCDM, mContext, code);
  // When the lookup gives no unit, the label keeps the one it had.
  if (unit && mBoxes.scaleUnit) mBoxes.scaleUnit->setText(*unit);
}

}  // namespace registration
