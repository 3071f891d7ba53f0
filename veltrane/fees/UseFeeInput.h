#pragma once
// The input check of the use-fee window over a snapshot of its twelve boxes, without widgets.

#include <QString>
#include <array>

namespace fees {

/// The boxes of the use-fee window by index: 0 licence, 1 start year, 2 holder, 3 area, 4 paid,
/// 5 late fee, 6 date, 7 due, 8 reduction, 9 exemption, 10 years, 11 remark.
using UseFeeBoxes = std::array<QString, 12>;

/// The first box that fails and its message; index -1 when every box passes.
struct UseFeeFault {
  int index = -1;
  QString message;
};

/// The tooltip of a box that the check can name ("" for the due box, which has none).
QString useFeeTooltip(int index);

/// The boxes taken in index order: licence and holder must not be blank; start year, area, paid and
/// due must be numeric and paid + reduction + exemption must equal due exactly (in decimals, an empty
/// reduction or exemption counting 0); late fee, reduction and exemption blank or numeric; the date
/// a date. A failed sum test names the start-year box, the first box that runs it.
UseFeeFault checkUseFeeBoxes(const UseFeeBoxes& boxes);

/// The message when leaving a box whose text it refuses ("" when it passes): the date box must be a
/// date, boxes 1, 3, 4, 5, 7, 8, 9 and 10 numeric; blank texts always pass.
QString leaveBoxFault(int index, const QString& text);

}  // namespace fees
