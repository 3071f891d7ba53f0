#pragma once
// The three pages of the change screen and their controls, by the names the screen's procedures use:
// the record's boxes (UpdateBoxes) where the field table places them, the change ticks, the mineral
// entry, the district picker, 调库, the area page's frame and buttons, and the approval page with its
// locked copies and case buttons.

#include "forms/frame/AreaPage.h"
#include "veltrane/registration/update/UpdateBoxes.h"

#include <array>
#include <memory>

namespace forms {
class DistrictPicker;
class MineralEntry;
}  // namespace forms
class QGroupBox;
class QLabel;
class QPushButton;
namespace forms {
class RegShell;
}  // namespace forms

namespace registration {

struct UpdateControls : UpdateBoxes {
  forms::MineralEntry* mineral = nullptr;  // KCDM, KCDMcom, List1, TreeView2
  QLabel* mineralCaption = nullptr;        // Label1(9) "开采主矿种"
  QPushButton* Command3 = nullptr;         // 调库
  QPushButton* Command4 = nullptr;         // 所在政区>>
  forms::DistrictPicker* TreeView1 = nullptr;
  std::unique_ptr<forms::CoordGrid> Grid_Graph1;
  QGroupBox* ZFRAME2 = nullptr;
  std::array<QPushButton*, 4> Command1{};      // 打印责任书, 配许可证号, 打印许可证, 办理完成
  std::array<QPushButton*, 2> Command_JKSJ{};  // 价款, 收据

  UpdateControls();
  ~UpdateControls();

  /// The coordinates page's controls.
  forms::AreaPageControls area();
};

/// Builds the pages into the screen's page widgets: 第一页, 矿区范围, 审批表.
void buildUpdatePages(forms::RegShell& shell, const std::array<QWidget*, 3>& pages, UpdateControls& c);

}  // namespace registration
