/*
 * Turns application texts and a coordinate string into the strings a review page prints or shows.
 * Both functions first bring the area into text form and calculate the fee from that text, so the
 * fee always belongs to the area as displayed.
 */
#include "veltrane/registration/newreg/ReviewPage.h"

#include "common/core/helpers/CoordTokens.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/UseFee.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "veltrane/coords/AreaComputation.h"

namespace reviewpage {

PrintTexts printTexts(const ApplicationTexts& t, const QString& useFeeRate) {
  PrintTexts out;
  out.holder = t.sp[5];
  out.acceptDate = t.sp[6];
  out.mineral = t.sp[14];
  out.area = FormatNum4(vb::val(t.sp[16]));
  out.validity =
      vb::formatText(t.sp[17], u"yyyy年mm月") + QStringLiteral("至") + vb::formatText(t.sp[18], u"yyyy年mm月");
  // The printed fee is the calculated one times 1000, while computeAreaFigures leaves it unscaled:
  // 1.5 prints as "1500.00". Without a fee the text stays empty.
  if (const std::optional<double> fee = CalcUsageFee(vb::val(out.area), useFeeRate))
    out.fee = vb::format(*fee * 1000, u"0.00");
  out.issueDate = t.sp[8] + u'-' + t.sp[9] + u'-' + t.sp[10];
  return out;
}

AreaFigures computeAreaFigures(const QString& coordinates, const QString& useFeeRate, QWidget* parent) {
  AreaFigures out;
  // Square metres become km²: 2500000 gives 2.5, shown as "2.5000".
  const double area = Get_Cood_Area(coordinates, parent) / 1000000;
  out.area = vb::format(area, u"#0.0000");
  if (const std::optional<double> fee = CalcUsageFee(vb::val(out.area), useFeeRate))
    out.fee = vb::format(*fee, u"0.00");
  // Without a depth range both limits stay empty.
  if (const std::optional<DepthRange> depth = GetDepthRange(coordinates)) {
    out.upper = vb::cStr(depth->upper, vb::Precision::Single);
    out.lower = vb::cStr(depth->lower, vb::Precision::Single);
  }
  return out;
}

}  // namespace reviewpage
