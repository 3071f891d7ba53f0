#pragma once
// The boxes of the new-registration screen that hold one application of 采矿申请登记, as the pages
// of the screen create them from the field table (declared once here; the screen's controls extend
// them): the application boxes p1DATA(0..35) (p1DATA(10) does not exist), the
// review boxes SPdata(0..22), the coded combos Combo1(0..7), the mineral box KCDM, the unit labels
// and the coordinate grid with the buttons of its page. A box the pages lack is left null and is then
// neither written nor shown.

#include "veltrane/registration/caselogic/ApplicationTexts.h"

#include <QString>
#include <array>

namespace forms {
class CoordGrid;
}  // namespace forms
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace registration {

struct RegisterBoxes {
  std::array<QWidget*, 36> p1DATA{};  // QLineEdit or MultiLineBox
  std::array<QWidget*, 23> SPdata{};  // QLineEdit or MultiLineBox
  std::array<QComboBox*, 8> Combo1{};
  QWidget* KCDM = nullptr;            // the mineral box (text: code, a blank, the name)
  QLabel* scaleUnit = nullptr;        // Label1(22): the unit of 设计规模 ("万吨/年")
  QLabel* reserveUnit = nullptr;      // Label1(12): the unit of 总储量 ("万吨")
  QLabel* reviewScaleUnit = nullptr;  // Label2(40): the unit beside the review copy of 设计规模
  forms::CoordGrid* grid = nullptr;   // Grid_Graph1
  QPushButton* CALCOM = nullptr;      // "计 算"
  QPushButton* GRPHCOM = nullptr;     // "图 形"
  QComboBox* AREACOM = nullptr;       // the coordinate-kind list ("直角坐标", "经纬坐标")
};

namespace newreg {

/// The texts of the boxes as they stand.
ApplicationTexts textsOf(const RegisterBoxes& boxes);

}  // namespace newreg

}  // namespace registration
