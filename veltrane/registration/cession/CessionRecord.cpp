/*
 * Carries one transfer application between its boxes and a table row. Put_Rec builds a draft in
 * two passes, first the boxes whose tool tip names a column, then the columns addressed by name,
 * so a by-name write can replace a bound one. Show_Rec goes the other way, and Fill_From_XKZ fills
 * in only what an existing right supplies. The archive number has no box: it waits in mArchiveNo
 * from Show_Rec or setArchiveNo until the next Put_Rec. printTexts needs no widgets and works on a
 * text copy.
 */
#include "veltrane/registration/cession/CessionRecord.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/UseFee.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/frame/CoordGrid.h"
#include "veltrane/registration/caselogic/RecordWrites.h"
#include "veltrane/registration/casescreen/RecordBoxes.h"
#include "veltrane/registration/cession/CessionFields.h"
#include "veltrane/registration/cession/CessionRules.h"

#include <QComboBox>

namespace registration {

namespace {

using recordboxes::setText;
using recordboxes::text;
using recordrules::ColumnWrite;
using recordwrites::apply;

// The fee columns by box.
const std::pair<int, const char16_t*> kFees[] = {
    {cessionbox::kUseFeeDue, u"应缴使用费"},          {cessionbox::kUseFeeRelief, u"减免使用费"},
    {cessionbox::kUseFeePaid, u"实缴使用费"},         {cessionbox::kCompensationDue, u"应缴补偿费"},
    {cessionbox::kCompensationRelief, u"减免补偿费"}, {cessionbox::kCompensationPaid, u"实缴补偿费"},
    {cessionbox::kPriceDue, u"应缴采矿权价款"},       {cessionbox::kPriceRelief, u"减免采矿权价款"},
    {cessionbox::kPricePaid, u"实缴采矿权价款"},      {cessionbox::kResourceTaxDue, u"应缴资源税"},
    {cessionbox::kResourceTaxRelief, u"减免资源税"},  {cessionbox::kResourceTaxPaid, u"实缴资源税"}};

// The depth, fee and area boxes of 矿区范围 with their columns and shown formats.
struct AreaBox {
  // Index into bgDATA, not into p1DATA.
  int index;
  const char16_t* column;
  const char* format;  // printf format of the shown value; nullptr: as stored
};
const AreaBox kAreaBoxes[] = {{cessionbox::kRangeUpperDepth, u"采深上限", nullptr},
                              {cessionbox::kRangeLowerDepth, u"采深下限", nullptr},
                              {cessionbox::kRangeArea, u"矿区面积", "%.4f"},
                              {cessionbox::kRangeUseFee, u"采矿权使用费", "%.2f"}};

// The boxes bound by their tool tip: p1DATA(0..51) but the fees, and the code lists.
bool boundByToolTip(const forms::FieldSpec& field) {
  if (field.array == kCessionCombo) return true;
  // Fee boxes are left out here because putByName and Show_Rec handle them by column name through
  // kFees; indexes above 51 do not pass either.
  return field.array == kCessionP1 && field.index <= 51 && !isCessionFeeBox(field.index) && field.index != 52 &&
         field.index != 53 && field.index != 54;
}

QString formatted(const db::Record& row, const QString& column, const char* format) {
  // A Null goes to FieldText as well, so it never appears as a formatted zero. Otherwise 2.5 with
  // "%.4f" shows as 2.5000.
  if (!format || row.isNull(column)) return db::FieldText(row, column);
  return QString::asprintf(format, row.number(column));
}

void writeOrRefuse(casestore::CaseDraft& draft, const QString& column, const std::optional<ColumnWrite>& write) {
  if (write) {
    apply(draft, column, *write);
  } else if (!draft.refused().contains(column)) {
    draft.refuse(column);
  }
}

bool hasColumn(const QStringList& columns, const QString& column) {
  return columns.contains(column, Qt::CaseInsensitive);
}

}  // namespace

const QString& CessionRecord::table() {
  static const QString name = schema::kTransferTable;
  return name;
}

// Copies pointers, not widgets: construct the record after buildCessionPages has filled them, or
// the boxes stay null here, and keep the widgets alive as long as the record is used.
CessionRecord::CessionRecord(CessionBoxes boxes) : mBoxes(std::move(boxes)) {}

casestore::CaseDraft CessionRecord::Put_Rec(const QStringList& columns, const QDate& today) const {
  casestore::CaseDraft draft;
  putBound(draft, columns);
  putByName(draft, columns, today);
  return draft;
}

// The boxes of both application pages and the code lists, in the row's column order.
void CessionRecord::putBound(casestore::CaseDraft& draft, const QStringList& columns) const {
  // An unknown table gives no definition; generic then receives a null column and takes the
  // trimmed text without type or length checks.
  const db::TableDef* def = db::schemaTable(table());
  for (const QString& column : columns) {
    for (const forms::FieldSpec& field : cessionFields().rows()) {
      if (!boundByToolTip(field) || field.toolTip != column) continue;
      if (field.array == kCessionCombo) {
        const QComboBox* combo = mBoxes.Combo1[size_t(field.index)];
        if (combo) apply(draft, column, cessionrules::code(combo->currentText()));
      } else if (const QWidget* box = mBoxes.p1DATA[size_t(field.index)]) {
        writeOrRefuse(draft, column, cessionrules::generic(def ? def->column(column) : nullptr, text(box)));
      }
    }
  }
}

void CessionRecord::putByName(casestore::CaseDraft& draft, const QStringList& columns, const QDate& today) const {
  const auto& p = mBoxes.p1DATA;
  const auto& s = mBoxes.SPdata;
  // A signing date that is no date is refused, in contrast to the issue date below, which leaves
  // its column alone. A year of 2002 with month and day empty is refused; all three empty write
  // Null.
  if (p[cessionbox::kSignYear])
    writeOrRefuse(draft, QStringLiteral("主管签字时间"),
                  cessionrules::joinedDate(text(p[cessionbox::kSignYear]), text(p[cessionbox::kSignMonth]),
                                           text(p[cessionbox::kSignDay])));
  // fee() returns a number for any text, so a blank fee box writes 0 and not Null, "12.5万" writes
  // 12.5, and nothing here is refused.
  for (const auto& [index, column] : kFees)
    if (p[size_t(index)])
      apply(draft, QString::fromUtf16(column), ColumnWrite::of(cessionrules::fee(text(p[size_t(index)]))));
  apply(draft, QStringLiteral("签发"), ColumnWrite::of(text(s[cessionbox::kIssuer])));
  apply(draft, QStringLiteral("复核"), ColumnWrite::of(text(s[cessionbox::kRechecker])));
  apply(draft, QStringLiteral("审核"), ColumnWrite::of(text(s[cessionbox::kAuditor])));
  recordwrites::applyReviewer(draft, table(), text(s[cessionbox::kReviewer]));
  const QString accepted = text(s[cessionbox::kAcceptanceDate]);
  draft.setAcceptance(QStringLiteral("受理时间"), true, accepted);
  if (accepted.isEmpty() || !hasColumn(columns, QStringLiteral("受理时间")))
    apply(draft, QStringLiteral("受理时间"), ColumnWrite::of(today));
  else
    draft.setDateText(QStringLiteral("受理时间"), accepted);
  apply(draft, QStringLiteral("审批文号"), ColumnWrite::of(text(s[cessionbox::kApprovalNo])));
  apply(draft, QStringLiteral("审查意见"), ColumnWrite::of(text(s[cessionbox::kReviewOpinion])));
  // An issue date that is no date leaves the column; the checks report it before a save.
  apply(draft, QStringLiteral("签发时间"),
        recordrules::issueDate(text(s[cessionbox::kIssueYear]), text(s[cessionbox::kIssueMonth]),
                               text(s[cessionbox::kIssueDay])));
  apply(draft, schema::kLicenceNo, ColumnWrite::of(text(p[cessionbox::kFormerLicence])));
  apply(draft, QStringLiteral("有效期限"), ColumnWrite::of(text(p[cessionbox::kFormerPeriod])));
  // The validity dates are written only where the table has them.
  for (const auto& [index, column] : {std::pair{cessionbox::kFormerValidFrom, schema::kValidFrom},
                                      std::pair{cessionbox::kFormerValidTo, schema::kValidTo}})
    if (hasColumn(columns, column)) draft.setDateText(column, text(p[size_t(index)]));
  if (mBoxes.grid) recordwrites::applyCoordinates(draft, mBoxes.grid->ZB_String());
  // Has to follow putBound: "12.5" or a blank box sets the column anew, while "about 3" keeps the
  // earlier bound write.
  for (const AreaBox& box : kAreaBoxes)
    if (QWidget* widget = mBoxes.bgDATA[size_t(box.index)]) {
      const QString column = QString::fromUtf16(box.column);
      const QString typed = text(widget);
      // A number or an empty box decides; other text leaves what the bound box wrote.
      if (!typed.trimmed().isEmpty() && !vb::isNumeric(typed)) continue;
      if (hasColumn(columns, column)) draft.setNumberText(column, typed);
    }
  apply(draft, schema::kArchiveNo, ColumnWrite::of(mArchiveNo));
  // Writes 60 whatever type Show_Rec read into mProjType, so outside a query selection a saved row
  // goes back to the pending type.
  if (!mQueryFlag) apply(draft, schema::kProjectType, ColumnWrite::of(kPendingType));
}

void CessionRecord::Show_Rec(const db::Record& row) {
  // Choices are cleared first because showBound skips columns the row lacks; a code from the
  // previous record would otherwise stay selected.
  for (QComboBox* combo : mBoxes.Combo1)
    if (combo) combo->setCurrentIndex(-1);
  showBound(row);
  recordboxes::showIssueDate({mBoxes.p1DATA[cessionbox::kSignYear], mBoxes.p1DATA[cessionbox::kSignMonth],
                              mBoxes.p1DATA[cessionbox::kSignDay]},
                             row.date(QStringLiteral("主管签字时间")));
  for (const auto& [index, column] : kFees)
    setText(mBoxes.p1DATA[size_t(index)], db::FieldText(row, QString::fromUtf16(column)));
  const auto& s = mBoxes.SPdata;
  // Three of these, the two party names and the mine name, are display copies: Put_Rec does not
  // read them from SPdata.
  const std::pair<int, QStringView> approval[] = {{cessionbox::kIssuer, u"签发"},
                                                  {cessionbox::kRechecker, u"复核"},
                                                  {cessionbox::kAuditor, u"审核"},
                                                  {cessionbox::kReviewer, u"审查人"},
                                                  {cessionbox::kAcceptanceDate, u"受理时间"},
                                                  {cessionbox::kApprovalNo, u"审批文号"},
                                                  {cessionbox::kTransferorCopy, u"转让申请人"},
                                                  {cessionbox::kMineName, schema::kMineName},
                                                  {cessionbox::kTransfereeCopy, u"受让人"},
                                                  {cessionbox::kReviewOpinion, u"审查意见"}};
  for (const auto& [index, column] : approval) setText(s[size_t(index)], db::FieldText(row, column.toString()));
  // An empty number is replaced by a template with the current year, such as (2024) in 2024. It is
  // ordinary box text from then on, so Put_Rec writes it if nobody edits it.
  if (text(s[cessionbox::kApprovalNo]).isEmpty())
    setText(s[cessionbox::kApprovalNo], QStringLiteral("Ostrovar矿转字(") +
                                            QString::number(QDate::currentDate().year()) + QStringLiteral(")第  号"));
  recordboxes::showIssueDate({s[cessionbox::kIssueYear], s[cessionbox::kIssueMonth], s[cessionbox::kIssueDay]},
                             row.date(QStringLiteral("签发时间")));
  if (mBoxes.grid) {
    // An empty coordinate text is passed on as well, to replace the points of the previous record.
    // init_grid_graph comes after the text, here as in Clear_Text and Fill_From_XKZ.
    mBoxes.grid->setZB_String(db::FieldText(row, schema::kAreaCoords));
    mBoxes.grid->init_grid_graph();
  }
  for (const AreaBox& box : kAreaBoxes)
    setText(mBoxes.bgDATA[size_t(box.index)], formatted(row, QString::fromUtf16(box.column), box.format));
  setText(mBoxes.p1DATA[cessionbox::kArea], formatted(row, schema::kMineArea, "%.4f"));
  mProjType = row.isNull(schema::kProjectType) ? kPendingType : qint16(row.number(schema::kProjectType));
  // Kept for the next Put_Rec; without this, saving the row would write the archive number of the
  // record before.
  mArchiveNo = db::FieldText(row, schema::kArchiveNo);
  lockFormerRight(true);
}

// The boxes bound by tool tip show their column's text; the code lists choose the entry of its code.
void CessionRecord::showBound(const db::Record& row) const {
  for (const forms::FieldSpec& field : cessionFields().rows()) {
    if (!boundByToolTip(field) || row.fields().indexOf(field.toolTip) < 0) continue;
    const QString value = db::FieldText(row, field.toolTip);
    // Despite its name, showEconomicType serves all the code lists here, not only the economic
    // types.
    if (field.array == kCessionCombo)
      recordboxes::showEconomicType(mBoxes.Combo1[size_t(field.index)], value);
    else
      setText(mBoxes.p1DATA[size_t(field.index)], value);
  }
}

void CessionRecord::lockFormerRight(bool locked) const {
  // Disabling stops typing only: Put_Rec does not look at the enabled state and still writes these
  // boxes.
  for (const int index : {cessionbox::kFormerAuthority, cessionbox::kFormerPeriod, cessionbox::kFormerValidFrom,
                          cessionbox::kFormerValidTo})
    if (QWidget* box = mBoxes.p1DATA[size_t(index)]) box->setEnabled(!locked);
}

void CessionRecord::Clear_Text() {
  for (QWidget* box : mBoxes.p1DATA) setText(box, QString());
  // Set after the loop, which would wipe the template. The approval number stays blank until
  // Show_Rec supplies its own.
  setText(mBoxes.p1DATA[cessionbox::kNoticeNo], kNoticeNumberDesign);
  if (mBoxes.grid) {
    mBoxes.grid->setZB_String(QString());
    mBoxes.grid->init_grid_graph();
  }
  for (QWidget* box : mBoxes.SPdata) setText(box, QString());
  for (QWidget* box : mBoxes.bgDATA) setText(box, QString());
  for (QComboBox* combo : mBoxes.Combo1)
    if (combo) combo->setCurrentIndex(-1);
  // These two have no box, so the loops above miss them; a new application would otherwise be
  // saved with the last archive number. mQueryFlag keeps its value.
  mArchiveNo.clear();
  mProjType = kPendingType;
}

// Leaves the transferee, the fees, the approval sheet and mArchiveNo alone. The caller has to pass
// the right's archive number to setArchiveNo, or the next Put_Rec writes the old one.
void CessionRecord::Fill_From_XKZ(const db::Record& right, const QString& authority) {
  const auto field = [&right](QStringView column) { return db::FieldText(right, column.toString()); };
  auto& p = mBoxes.p1DATA;
  setText(p[cessionbox::kTransferor], field(schema::kApplicant));
  setText(p[cessionbox::kLegalPerson], field(u"法定代表人"));
  recordboxes::showEconomicType(mBoxes.Combo1[cessionbox::kEconomicType], field(schema::kEconomicType));
  setText(p[cessionbox::kAddress], field(u"地址"));
  setText(p[cessionbox::kPhone], field(u"电话"));
  setText(p[cessionbox::kPostcode], field(u"邮编"));
  setText(p[cessionbox::kMineNameBox], field(schema::kMineName));
  setText(p[cessionbox::kFormerAuthority], authority);
  setText(p[cessionbox::kFormerPeriod], field(u"有效期限"));
  // A missing or invalid date gives an empty box. The first day of 2002 becomes 2002年1月1日, without
  // leading zeros; Put_Rec hands this text to setDateText, which has to understand it.
  const auto longDate = [&right](QStringView column) {
    const QDate date = right.date(column.toString());
    return date.isValid() ? date.toString(QStringLiteral("yyyy年M月d日")) : QString();
  };
  setText(p[cessionbox::kFormerValidFrom], longDate(schema::kValidFrom));
  setText(p[cessionbox::kFormerValidTo], longDate(schema::kValidTo));
  setText(p[cessionbox::kArea], formatted(right, schema::kMineArea, "%.4f"));
  for (const AreaBox& box : kAreaBoxes)
    setText(mBoxes.bgDATA[size_t(box.index)], formatted(right, QString::fromUtf16(box.column), box.format));
  if (mBoxes.grid) {
    mBoxes.grid->setZB_String(field(schema::kAreaCoords));
    mBoxes.grid->init_grid_graph();
  }
  lockFormerRight(true);
}

// The copies do not follow their sources, so call this again after the names on the application
// pages change.
void CessionRecord::fillApprovalCopies() const {
  setText(mBoxes.SPdata[cessionbox::kTransferorCopy], text(mBoxes.p1DATA[cessionbox::kTransferor]));
  setText(mBoxes.SPdata[cessionbox::kMineName], text(mBoxes.p1DATA[cessionbox::kMineNameBox]));
  setText(mBoxes.SPdata[cessionbox::kTransfereeCopy], text(mBoxes.p1DATA[cessionbox::kTransferee]));
}

forms::PrintTexts CessionRecord::printTexts(const CessionTexts& t, const QString& useFeeRate) {
  forms::PrintTexts texts;
  texts.holder = t.sp[cessionbox::kTransfereeCopy];
  texts.acceptDate = t.sp[cessionbox::kAcceptanceDate];
  texts.mineral = t.sp[cessionbox::kMineName];
  // Rounds first and computes the fee from the rounded text, so printed area and fee agree:
  // 3.14159 becomes 3.1416 and the fee is based on 3.1416.
  texts.area = db::FormatNum4(vb::val(t.p1[cessionbox::kArea]));
  // Without a usable rate the fee text stays unset. The factor turns thousands of yuan into yuan:
  // a result of 0.5 prints as 500.00.
  if (const std::optional<double> fee = money::CalcUsageFee(vb::val(texts.area), useFeeRate))
    texts.fee = QString::asprintf("%.2f", *fee * 1000);
  // The parts are joined as typed: 2002, 1 and 5 give 2002-1-5, and three empty boxes give "--".
  texts.issueDate =
      t.sp[cessionbox::kIssueYear] + u'-' + t.sp[cessionbox::kIssueMonth] + u'-' + t.sp[cessionbox::kIssueDay];
  return texts;
}

}  // namespace registration
