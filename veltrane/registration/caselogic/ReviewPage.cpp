/*
 * Formats the texts of the approval and coordinate boxes for printing and for display. Both
 * calculations turn the area into text first and read that text back for the fee, so the fee
 * matches the area the clerk sees. A rate that yields no fee leaves the fee text empty, and the
 * other values are still filled.
 */
#include "veltrane/registration/caselogic/ReviewPage.h"

#include "common/core/coords/grid/GridCheck.h"
#include "common/core/helpers/CoordTokens.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/UseFee.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "veltrane/coords/AreaComputation.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

namespace registration {

namespace reviewpage {

forms::PrintTexts printTexts(const ApplicationTexts& t, const QString& useFeeRate) {
  return printTexts(t.sp, useFeeRate);
}

forms::PrintTexts printTexts(const std::array<QString, 23>& sp, const QString& useFeeRate) {
  forms::PrintTexts out;
  out.holder = sp[approvalbox::kHolder];
  out.acceptDate = sp[approvalbox::kAcceptanceDate];
  out.mineral = sp[approvalbox::kMineral];
  out.area = db::FormatNum4(vb::val(sp[approvalbox::kArea]));
  out.validity = vb::formatText(sp[approvalbox::kValidFrom], u"yyyy年mm月") + QStringLiteral("至") +
                 vb::formatText(sp[approvalbox::kValidTo], u"yyyy年mm月");
  // The fee comes in thousands of yuan and is printed in yuan: 1.5 becomes "1500.00".
  if (const std::optional<double> fee = money::CalcUsageFee(vb::val(out.area), useFeeRate))
    out.fee = vb::format(*fee * 1000, u"0.00");
  // Joined without any check, so three empty boxes give "--".
  out.issueDate = sp[approvalbox::kIssueYear] + u'-' + sp[approvalbox::kIssueMonth] + u'-' + sp[approvalbox::kIssueDay];
  return out;
}

AreaFigures computeAreaFigures(const QString& coordinates, const QString& useFeeRate, const ui::Ask& ask) {
  AreaFigures out;
  // Square metres to km²: 1234567 gives 1.234567, shown as "1.2346".
  const double area = casecoords::Get_Cood_Area(coordinates, ask) / 1000000;
  out.area = vb::format(area, u"#0.0000");
  if (const std::optional<double> fee = money::CalcUsageFee(vb::val(out.area), useFeeRate))
    out.fee = vb::format(*fee, u"0.00");
  // Without a depth range both elevations stay unset, which a caller can tell apart from an empty
  // text.
  if (const std::optional<coords::DepthRange> depth = coords::GetDepthRange(coordinates)) {
    out.upper = vb::cStr(depth->upper, vb::Precision::Single);
    out.lower = vb::cStr(depth->lower, vb::Precision::Single);
  }
  return out;
}

}  // namespace reviewpage

}  // namespace registration
