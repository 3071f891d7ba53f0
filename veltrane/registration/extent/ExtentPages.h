#pragma once
// The two pages of the extension screen and their controls, by the names the screen's procedures use:
// the record's boxes where the field table places them, 调库, the district picker, the approval page
// with its locked copies and case buttons, and the two hidden holders of the fetched right's minerals.

#include "veltrane/registration/extent/ExtentTexts.h"

#include <QString>
#include <array>

namespace forms {
class DistrictPicker;
}  // namespace forms
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
namespace forms {
class RegShell;
}  // namespace forms

namespace registration {

/// The boxes of one application of 采矿延续登记. A missing box is null and is neither written nor shown.
struct ExtentBoxes {
  std::array<QWidget*, 14> yxDATA{};  // QLineEdit or MultiLineBox
  std::array<QWidget*, 23> SPdata{};  // QLineEdit or MultiLineBox
  QComboBox* Combo1 = nullptr;        // 经济类型, entries "code. name"
  QWidget* KCDM = nullptr;            // hidden: the main mineral's code, a blank and its name
  QWidget* other_KC = nullptr;        // hidden: 其它主矿种
  QLabel* scaleUnit = nullptr;        // Label1(2), unit beside 生产规模
  QLabel* reviewScaleUnit = nullptr;  // Label2(40), the same on the approval page
};

struct ExtentControls : ExtentBoxes {
  QPushButton* Command3 = nullptr;  // 调库
  QPushButton* Command4 = nullptr;  // 所在政区>>
  forms::DistrictPicker* TreeView1 = nullptr;
  std::array<QPushButton*, 4> Command1{};      // 打印责任书, 配许可证号, 打印许可证, 办理完成
  std::array<QPushButton*, 2> Command_JKSJ{};  // 价款, 收据
};

/// Builds the pages into the screen's page widgets: 第一页 and 审批表.
void buildExtentPages(forms::RegShell& shell, const std::array<QWidget*, 2>& pages, ExtentControls& c);

}  // namespace registration
