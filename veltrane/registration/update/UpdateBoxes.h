#pragma once
// The boxes of the change screen that hold one application of 采矿变更登记, as its pages create them
// from the field table: bgDATA(0..20), SPdata(0..22), the mining-method list Combo1, the
// economic-type list Combo3, the mineral box KCDM, the five change ticks Check1, the unit labels and
// the coordinate grid with the buttons of its page. A box the pages lack is null and is then neither
// written nor shown.

#include "veltrane/registration/update/ChangeTexts.h"

#include <QString>
#include <array>

namespace forms {
class CoordGrid;
}  // namespace forms
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace registration {

struct UpdateBoxes {
  std::array<QWidget*, 21> bgDATA{};  // QLineEdit or MultiLineBox
  std::array<QWidget*, 23> SPdata{};  // QLineEdit or MultiLineBox
  QComboBox* Combo1 = nullptr;        // 开采方式
  QComboBox* Combo3 = nullptr;        // 经济类型, entries "code. name"
  QWidget* KCDM = nullptr;            // the mineral box (code, a blank, the name)
  QWidget* KCDMcom = nullptr;         // its drop-down button
  std::array<QCheckBox*, 5> Check1{};
  QLabel* scaleUnit = nullptr;        // Label1(20), unit of 生产规模
  QLabel* reviewScaleUnit = nullptr;  // Label2(40)
  forms::CoordGrid* grid = nullptr;   // Grid_Graph1
  QPushButton* CALCOM = nullptr;
  QPushButton* GRPHCOM = nullptr;
  QComboBox* AREACOM = nullptr;
};

}  // namespace registration
