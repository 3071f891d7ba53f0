#pragma once
// The two pages of the cancellation screen and their controls, by the names the screen's procedures
// use: the application boxes zxDATA with 调库 and the district picker on 第一页, and the approval page
// (审批表) with the licence summary, the sign-off boxes and the case buttons.

#include "veltrane/registration/finish/FinishTexts.h"

#include <QString>
#include <array>

namespace forms {
class DistrictPicker;
}  // namespace forms
class QLabel;
class QPushButton;
class QWidget;
namespace forms {
class RegShell;
}  // namespace forms

namespace registration {

/// The boxes that hold one application of 采矿注销登记. A box the pages lack is null and is then
/// neither written nor shown.
struct FinishBoxes {
  std::array<QWidget*, 19> zxDATA{};  // QLineEdit or MultiLineBox
  std::array<QWidget*, 23> SPdata{};  // QLineEdit or MultiLineBox
  QLabel* reviewScaleUnit = nullptr;  // Label2(40), unit of the production scale
};

struct FinishControls : FinishBoxes {
  QPushButton* Command3 = nullptr;  // 调库
  QPushButton* Command4 = nullptr;  // 所在政区>>
  forms::DistrictPicker* TreeView1 = nullptr;
  std::array<QPushButton*, 4> Command1{};  // 打印责任书, 配许可证号 (hidden), 打印许可证 (hidden), 办理完成
  std::array<QPushButton*, 2> Command_JKSJ{};  // 价款, 收据
};

/// Builds the pages into the screen's page widgets: 第一页 and 审批表.
void buildFinishPages(forms::RegShell& shell, const std::array<QWidget*, 2>& pages, FinishControls& c);

}  // namespace registration
