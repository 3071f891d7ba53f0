#pragma once
// Values the review and coordinate pages compute from the boxes: the print texts handed to the print
// dialog and the licence-number dialog, and the area, use fee and depth range of "计 算".

#include "common/core/ui/MessageService.h"
#include "forms/frame/RegState.h"
#include "veltrane/registration/caselogic/ApplicationTexts.h"

#include <QString>
#include <array>
#include <optional>

namespace registration {

namespace reviewpage {

/// The print texts of an approval page's boxes SPdata(0..22).
forms::PrintTexts printTexts(const std::array<QString, 23>& sp, const QString& useFeeRate);
/// The print texts from the review boxes: holder SPdata(5), acceptance date (6), mineral (14), the
/// area of (16) with at most four decimals, the validity "yyyy年mm月至yyyy年mm月" of (17) and (18), the
/// yearly use fee in yuan ("0.00") of that area at the rate (yuan per km² and year), and the issue
/// date (8)-(9)-(10) as typed. A rate that is no number gives an empty fee.
forms::PrintTexts printTexts(const ApplicationTexts& texts, const QString& useFeeRate);

/// What "计 算" writes into the coordinate page's boxes.
struct AreaFigures {
  QString area;                  // p1DATA(25): km², "#0.0000"
  QString fee;                   // p1DATA(26): thousand yuan a year, "0.00" ("" when the rate is no number)
  std::optional<QString> upper;  // p1DATA(23): the highest upper elevation, plain
  std::optional<QString> lower;  // p1DATA(24): the lowest lower elevation, plain
};

/// The area of the coordinates (Get_Cood_Area, m² to km²), its use fee at the rate and the depth
/// range of the blocks. Messages of the area computation go to ask.
AreaFigures computeAreaFigures(const QString& coordinates, const QString& useFeeRate,
                               const ui::Ask& ask = ui::askOver(nullptr));

}  // namespace reviewpage

}  // namespace registration
