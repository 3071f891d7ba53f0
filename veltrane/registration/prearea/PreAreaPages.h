#pragma once
// The three pages of the delineation screen and their controls, by the names the screen's procedures
// use: the application boxes p1DATA with the mineral entry, the acquisition-method list KnCOM, 调库 and
// the district picker on 第一页; the coordinate grid with the depth and area boxes on 矿区范围; the
// approval boxes SPdata with 打  印 and 办理完成 on 审批表.

#include "forms/frame/AreaPage.h"
#include "veltrane/registration/prearea/PreAreaTexts.h"

#include <QString>
#include <array>
#include <memory>

namespace forms {
class CoordGrid;
class DistrictPicker;
class MineralEntry;
}  // namespace forms
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
namespace forms {
class RegShell;
}  // namespace forms

namespace registration {

/// The boxes that hold one application of 划定矿区范围. A box the pages lack is null and is then
/// neither written nor shown.
struct PreAreaBoxes {
  std::array<QWidget*, 24> p1DATA{};  // QLineEdit or MultiLineBox
  std::array<QWidget*, 11> SPdata{};  // QLineEdit or MultiLineBox
  QWidget* KCDM = nullptr;            // the mineral box (code, a blank, the name)
  QComboBox* KnCOM = nullptr;         // 采矿权取得方式
  QLabel* scaleUnit = nullptr;        // Label1(22), unit of 规划规模
  QLabel* reserveUnit = nullptr;      // Label1(28), unit of 总储量
  forms::CoordGrid* grid = nullptr;   // Grid_Graph1
  QPushButton* CALCOM = nullptr;
  QPushButton* GRPHCOM = nullptr;
  QComboBox* AREACOM = nullptr;
};

struct PreAreaControls : PreAreaBoxes {
  forms::MineralEntry* mineral = nullptr;  // KCDM, its drop button, the name list and the tree
  QLabel* mineralCaption = nullptr;        // caption of the mineral box
  QPushButton* Command3 = nullptr;         // 调库
  QPushButton* Command4 = nullptr;         // 所在政区>>
  forms::DistrictPicker* TreeView1 = nullptr;
  std::unique_ptr<forms::CoordGrid> Grid_Graph1;
  QGroupBox* ZFRAME2 = nullptr;
  std::array<QPushButton*, 3> Command1{};  // 打  印, (none), 办理完成

  PreAreaControls();
  ~PreAreaControls();

  /// The coordinates page's controls.
  forms::AreaPageControls area();
};

/// Builds the pages into the screen's page widgets: 第一页, 矿区范围, 审批表.
void buildPreAreaPages(forms::RegShell& shell, const std::array<QWidget*, 3>& pages, PreAreaControls& c);

}  // namespace registration
