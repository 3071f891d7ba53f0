#pragma once
// The texts of an application's boxes (采矿申请登记 on the new-registration screen) taken at one
// moment, as the checks, the review page's figures and the commands read them.

#include <QString>
#include <array>

namespace registration {

/// The texts of the boxes that the checks and the commands read, taken from the screen at one
/// moment; a box the screen lacks reads "".
struct ApplicationTexts {
  std::array<QString, 36> p1;
  std::array<QString, 23> sp;
  QString kcdm;
  std::array<QString, 8> combo;  // the combo texts
  QString coordinates;           // the grid's AreaCoord text (ZB_String)
};

}  // namespace registration
