/*
 * Moves one application between its database row and the boxes of the screen. Show_Rec() fills the
 * boxes from a row and Put_Rec() gathers them into a draft, which it returns without storing. The
 * bound boxes go through the shared binder; columns needing conversion, several boxes or a
 * database condition are handled here one by one. The project type is kept in mProjType between
 * the two calls. Show_Rec() depends on its order, since the review copies and the acquisition
 * boxes build on what earlier steps put on the screen.
 */
#include "veltrane/registration/newreg/ApplicationRecord.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RecordRules.h"
#include "veltrane/registration/caselogic/RecordWrites.h"
#include "veltrane/registration/casescreen/RecordBoxes.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace registration {

namespace {

using recordboxes::setText;
using recordboxes::text;
using recordrules::ColumnWrite;
using recordwrites::apply;

// Takes null, so callers can pass a box that the screen does not have.
void setEnabled(QWidget* box, bool enabled) {
  if (box) box->setEnabled(enabled);
}

QStringList comboEntries(const QComboBox* box) {
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  return entries;
}

// The text of the entry chosen in a list-only combo ("" for none).
QString chosenEntry(const QComboBox* box) {
  return box && box->currentIndex() >= 0 ? box->currentText() : QString();
}

}  // namespace

const QString& ApplicationRecord::table() {
  return registerFields().table();
}

ApplicationRecord::ApplicationRecord(RegisterBoxes boxes, RecordContext context)
    : CaseRecord(registerFields(), std::move(context)), mBoxes(std::move(boxes)) {
  // Done in the body because the base class is constructed before mBoxes is filled.
  bindBoxes([this] { return versioned(); });
}

// Finds a box by array name and position, null for an unknown name. The index is used as it comes,
// so it must lie within the named array.
QWidget* ApplicationRecord::boxOf(const QString& array, int index) const {
  if (array == kP1Array) return mBoxes.p1DATA[size_t(index)];
  if (array == kSpArray) return mBoxes.SPdata[size_t(index)];
  if (array == kComboArray) return mBoxes.Combo1[size_t(index)];
  return nullptr;
}

// Starts with the bound boxes and adds the special columns after them. Where a box is tested first
// and is absent, its column is left out of the draft instead of being written empty.
casestore::CaseDraft ApplicationRecord::Put_Rec() const {
  casestore::CaseDraft draft;
  mBinder.put(draft, table());
  mBinder.putAcceptance(draft, mBoxes.SPdata[approvalbox::kAcceptanceDate]);
  if (versioned()) {
    // Only a chosen entry counts; with none selected the text passed on is empty.
    apply(draft, QStringLiteral("采矿权取得方式"), ColumnWrite::of(chosenEntry(mBoxes.Combo1[appbox::kAcquisition])));
    apply(draft, schema::kPriceDisposal, ColumnWrite::of(chosenEntry(mBoxes.Combo1[appbox::kPriceDisposal])));
  }
  if (mBoxes.Combo1[appbox::kEconomicType])
    apply(draft, schema::kEconomicType, recordrules::economicType(mBoxes.Combo1[appbox::kEconomicType]->currentText()));
  if (mBoxes.KCDM) apply(draft, schema::kMainMineral, recordrules::mineralCode(text(mBoxes.KCDM)));
  if (mBoxes.grid) recordwrites::applyCoordinates(draft, mBoxes.grid->ZB_String());
  if (QWidget* reviewer = mBoxes.SPdata[approvalbox::kReviewer])
    recordwrites::applyReviewer(draft, table(), text(reviewer));
  // One date column is made from the three boxes for year, month and day.
  apply(draft, QStringLiteral("签发时间"),
        recordrules::issueDate(text(mBoxes.SPdata[approvalbox::kIssueYear]),
                               text(mBoxes.SPdata[approvalbox::kIssueMonth]),
                               text(mBoxes.SPdata[approvalbox::kIssueDay])));
  // Taken from the member and not from a box: the value is the one Show_Rec() read or Clear_Text()
  // reset.
  apply(draft, schema::kProjectType, ColumnWrite::of(mProjType));
  // The district is written only to an upgraded database, the same condition under which
  // Show_Rec() reads it.
  if (mContext.dbUpgraded && mBoxes.p1DATA[appbox::kDistrict])
    apply(draft, schema::kDistrict,
          ColumnWrite::of(recordrules::districtNumber(text(mBoxes.p1DATA[appbox::kDistrict]))));
  return draft;
}

void ApplicationRecord::Show_Rec(const db::Record& row) {
  mBinder.show(row);
  showMineral(db::FieldText(row, schema::kMainMineral));
  // Without the upgrade the box is emptied, so that no district of an earlier record stays on the
  // screen.
  setText(mBoxes.p1DATA[appbox::kDistrict], mContext.dbUpgraded ? db::FieldText(row, schema::kDistrict) : QString());
  setText(mBoxes.SPdata[approvalbox::kReviewer], db::FieldText(row, QStringLiteral("审查人")));
  setText(mBoxes.SPdata[approvalbox::kLicenceNo], db::FieldText(row, schema::kLicenceNo));
  recordboxes::showIssueDate({mBoxes.SPdata[approvalbox::kIssueYear], mBoxes.SPdata[approvalbox::kIssueMonth],
                              mBoxes.SPdata[approvalbox::kIssueDay]},
                             row.date(QStringLiteral("签发时间")));
  recordboxes::showEconomicType(mBoxes.Combo1[appbox::kEconomicType], db::FieldText(row, schema::kEconomicType));
  // Must follow the mineral, its unit and the economic type, because the copies are read from the
  // boxes and not from the row.
  fillReviewCopies();
  // An empty 项目类型 counts as pending.
  mProjType = row.isNull(schema::kProjectType) ? qint16(10) : qint16(row.number(schema::kProjectType));
  if (versioned()) showAcquisition(row);
  if (mBoxes.grid) {
    // The coordinates are set first, then the grid and its graph are set up again for them.
    mBoxes.grid->setZB_String(db::FieldText(row, schema::kAreaCoords));
    mBoxes.grid->init_grid_graph();
  }
  setText(mBoxes.SPdata[approvalbox::kReviewOpinion], db::FieldText(row, QStringLiteral("审查人意见")));
}

void ApplicationRecord::showMineral(const QString& code) const {
  const std::optional<QString> unit = recordboxes::showMineral(mBoxes.KCDM, mContext, code);
  // Without a unit for the code, both unit labels keep their text.
  if (!unit || !mBoxes.scaleUnit) return;
  mBoxes.scaleUnit->setText(*unit);
  // The reserve unit follows from the scale unit and changes only when the rule knows one for it.
  if (const std::optional<QString> reserve = recordrules::reserveUnit(*unit); reserve && mBoxes.reserveUnit)
    mBoxes.reserveUnit->setText(*reserve);
}

void ApplicationRecord::showAcquisition(const db::Record& row) const {
  QComboBox* mode = mBoxes.Combo1[appbox::kAcquisition];
  QComboBox* disposal = mBoxes.Combo1[appbox::kPriceDisposal];
  if (disposal) {
    // Emptied and locked first, so that nothing is left from the record shown before; the lines
    // below open it again where the acquisition mode calls for it.
    disposal->setCurrentIndex(-1);
    disposal->setEnabled(false);
  }
  // This also runs the list's reaction, as if the user had chosen the entry, so the lines after it
  // work on what that reaction left.
  if (mode) Set_Combo_Data(mode, db::FieldText(row, QStringLiteral("采矿权取得方式")));
  if (disposal) Set_Combo_Data(disposal, db::FieldText(row, schema::kPriceDisposal));
  // The rule goes by position: the second and third entries open the price boxes, so a change in
  // the list's order changes what this does.
  if (mode && (mode->currentIndex() == 1 || mode->currentIndex() == 2)) {
    setEnabled(disposal, true);
    setEnabled(mBoxes.p1DATA[appbox::kPriceDue], true);
  }
  // Filled after the lists: choosing an entry runs the list's reaction, which empties these boxes.
  for (const int i : {appbox::kExplorationLicence, appbox::kPriceDue, appbox::kTotalReserves}) {
    QWidget* box = mBoxes.p1DATA[size_t(i)];
    // The binder names the column belonging to the box; a box that is absent or not bound is
    // passed over.
    if (const forms::Binding* binding = box ? mBinder.find(box) : nullptr)
      setText(box, db::FieldText(row, binding->column));
  }
}

// Repeats the applicant's data in the review boxes. The source is the screen, so the copies show
// what the application boxes hold at the time of the call.
void ApplicationRecord::fillReviewCopies() const {
  const auto sp = [this](int i) { return mBoxes.SPdata[size_t(i)]; };
  const auto p1 = [this](int i) { return text(mBoxes.p1DATA[size_t(i)]); };
  const auto combo = [this](int i) {
    return mBoxes.Combo1[size_t(i)] ? mBoxes.Combo1[size_t(i)]->currentText() : QString();
  };
  setText(sp(approvalbox::kHolder), p1(appbox::kApplicant));
  setText(sp(approvalbox::kAddress), p1(appbox::kAddress));
  setText(sp(approvalbox::kMineName), p1(appbox::kMineName));
  setText(sp(approvalbox::kMiningMethod), combo(appbox::kMiningMethod));
  // One review box stands for two sources, the main mineral and the other minerals.
  setText(sp(approvalbox::kMineral), recordrules::reviewMineral(text(mBoxes.KCDM), p1(appbox::kOtherMinerals)));
  setText(sp(approvalbox::kScale), p1(appbox::kDesignScale));
  if (mBoxes.reviewScaleUnit && mBoxes.scaleUnit) mBoxes.reviewScaleUnit->setText(mBoxes.scaleUnit->text());
  setText(sp(approvalbox::kArea), p1(appbox::kArea));
  setText(sp(approvalbox::kNewUpperDepth), p1(appbox::kUpperDepth));
  setText(sp(approvalbox::kNewLowerDepth), p1(appbox::kLowerDepth));
  setText(sp(approvalbox::kEconomicType), strings::StrAfterSpace(combo(appbox::kEconomicType)));
}

// Brings the screen to the state of a new, pending application: boxes and grid empty, the two unit
// lists on their first entry.
void ApplicationRecord::Clear_Text() {
  for (QWidget* box : mBoxes.p1DATA) setText(box, QString());
  setText(mBoxes.KCDM, QString());
  if (mBoxes.grid) {
    mBoxes.grid->setZB_String(QString());
    mBoxes.grid->init_grid_graph();
  }
  // With no coordinates left, only AREACOM can be used.
  setEnabled(mBoxes.CALCOM, false);
  setEnabled(mBoxes.GRPHCOM, false);
  setEnabled(mBoxes.AREACOM, true);
  for (QWidget* box : mBoxes.SPdata) setText(box, QString());
  // Only the lists at positions 0 to 5 are emptied; the ones after them keep their choice here.
  for (int i = 0; i <= 5; ++i) {
    QComboBox* box = mBoxes.Combo1[size_t(i)];
    if (!box) continue;
    // In an editable list the typed text is separate from the selection, so the text itself is
    // emptied.
    if (box->isEditable()) {
      box->setEditText(QString());
    } else {
      box->setCurrentIndex(-1);
    }
  }
  // Runs after the emptying loop, which would otherwise undo the choice of the first unit.
  for (int i : {appbox::kInvestmentUnit, appbox::kCapitalUnit})
    if (QComboBox* box = mBoxes.Combo1[size_t(i)]; box && box->count() > 0) box->setCurrentIndex(0);
  // The same value that Show_Rec() uses for an empty 项目类型.
  mProjType = 10;
}

// Selects the entry that entryContaining() finds for the value. Without a match the selection is
// cleared and the handler does not run, so nothing that depends on it is brought up to date.
void ApplicationRecord::Set_Combo_Data(QComboBox* box, const QString& value) {
  if (!box) return;
  const int index = recordrules::entryContaining(comboEntries(box), value);
  box->setCurrentIndex(index);
  // setCurrentIndex() does not raise activated by itself, hence the explicit signal.
  if (index >= 0) emit box->activated(index);  // runs the box's handler as a user's choice does
}

// Copies the texts of all boxes into a plain structure, each at the same position as its box, so
// the text arrays must be at least as long as the box arrays. Lists give their current text, which
// in an editable list may be typed and match no entry.
ApplicationTexts newreg::textsOf(const RegisterBoxes& boxes) {
  ApplicationTexts texts;
  for (size_t i = 0; i < boxes.p1DATA.size(); ++i) texts.p1[i] = text(boxes.p1DATA[i]);
  for (size_t i = 0; i < boxes.SPdata.size(); ++i) texts.sp[i] = text(boxes.SPdata[i]);
  for (size_t i = 0; i < boxes.Combo1.size(); ++i)
    texts.combo[i] = boxes.Combo1[i] ? boxes.Combo1[i]->currentText() : QString();
  texts.kcdm = text(boxes.KCDM);
  // Without a grid the coordinates are an empty text.
  texts.coordinates = boxes.grid ? boxes.grid->ZB_String() : QString();
  return texts;
}

}  // namespace registration
