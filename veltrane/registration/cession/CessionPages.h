#pragma once
// The four pages of the transfer screen and their controls, by the names the screen's procedures use:
// the record's boxes (CessionBoxes) where the field table places them, >> and 调库, the district tree,
// the coordinates page shared with the other case screens, and the approval page with its buttons.

#include "forms/frame/AreaPage.h"
#include "veltrane/registration/cession/CessionTexts.h"

#include <QString>
#include <array>
#include <memory>

namespace forms {
class CoordGrid;
class DistrictPicker;
}  // namespace forms
class QComboBox;
class QGroupBox;
class QPushButton;
class QWidget;
namespace forms {
class RegShell;
}  // namespace forms

namespace registration {

/// The boxes of one application of 采矿转让登记. A missing box is null and is neither written nor shown.
struct CessionBoxes {
  std::array<QWidget*, 58> p1DATA{};  // QLineEdit or MultiLineBox; 49 is hidden
  std::array<QWidget*, 13> SPdata{};  // QLineEdit or MultiLineBox
  std::array<QWidget*, 18> bgDATA{};  // 14 to 17 only
  std::array<QComboBox*, 6> Combo1{};
  forms::CoordGrid* grid = nullptr;  // Grid_Graph1
  QPushButton* CALCOM = nullptr;
  QPushButton* GRPHCOM = nullptr;
  QComboBox* AREACOM = nullptr;
};

struct CessionControls : CessionBoxes {
  std::array<QPushButton*, 2> Command3{};  // >>, 调库
  forms::DistrictPicker* TreeView1 = nullptr;
  std::unique_ptr<forms::CoordGrid> Grid_Graph1;
  QGroupBox* ZFRAME2 = nullptr;
  std::array<QPushButton*, 4> Command1{};      // 编辑批复, 打印批复, 打印责任书, 办理完成
  std::array<QPushButton*, 2> Command_JKSJ{};  // 价款, 收据

  CessionControls();
  ~CessionControls();

  /// The coordinates page's controls.
  forms::AreaPageControls area();
};

/// The initial texts of the number boxes.
inline const QString kNoticeNumberDesign = QStringLiteral("（ ）采转[  ]     号");
inline const QString kApprovalNumberDesign = QStringLiteral("Ostrovar矿转字(   )第  号");

/// Builds the pages into the screen's page widgets: pages[0] 第一页, pages[1] 第二页, pages[2] 审批表,
/// pages[3] 矿区范围.
void buildCessionPages(forms::RegShell& shell, const std::array<QWidget*, 4>& pages, CessionControls& c);

}  // namespace registration
