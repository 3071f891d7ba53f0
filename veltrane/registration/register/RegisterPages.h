#pragma once
// The four pages of the new-registration screen and their controls, by the names the screen's
// procedures use. The boxes that hold columns (p1DATA, SPdata, Combo1, the mineral box, the grid)
// are the record's boxes (RegisterBoxes), placed where the field table says; besides them the
// review page's locked copies of page-1 values, the unit labels, the mineral entry, the district
// picker, the coordinate page's frame and buttons and the review page's buttons.

#include "forms/frame/AreaPage.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/newreg/RegisterBoxes.h"

#include <QString>
#include <array>
#include <memory>

namespace forms {
class CodedCombo;
class CoordGrid;
class DistrictPicker;
class MineralEntry;
}  // namespace forms
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace forms {
class FieldTable;
class RegShell;
}  // namespace forms

namespace registration {

struct RegisterControls : RegisterBoxes {
  forms::MineralEntry* mineral = nullptr;  // KCDM, KCDMcom, List1, TreeView2
  QLabel* Label1_26 = nullptr;             // "开采主矿种", caption of KCDM
  QPushButton* Command3 = nullptr;         // "所在政区>>"
  forms::DistrictPicker* TreeView1 = nullptr;

  std::unique_ptr<forms::CoordGrid> Grid_Graph1;  // owns the grid that RegisterBoxes::grid points to
  QGroupBox* ZFRAME2 = nullptr;

  std::array<QPushButton*, 4> Command1{};      // 打印责任书, 配许可证号, 打印许可证, 办理完成
  std::array<QPushButton*, 2> Command_JKSJ{};  // 价款, 收据

  RegisterControls();
  ~RegisterControls();

  /// The coordinates page's controls.
  forms::AreaPageControls area();

  forms::CodedCombo* combo(int index) const;  // Combo1(index), a coded list
  QLineEdit* line(int index) const;           // p1DATA(index) when it is single-line, else nullptr
  QString p1(int index) const;                // the text of p1DATA(index)
  QString sp(int index) const;                // the text of SPdata(index)
};

/// The design texts of the two unit labels.
inline const QString kDesignScaleUnit = QStringLiteral("万吨/年");
inline const QString kReservesUnit = QStringLiteral("万吨");

/// Which SPdata boxes of an approval page hold the depth range: the upper depth (采深上限) stands first,
/// captioned 开采深度, and the lower (采深下限) after 至, on every case screen.
namespace approvalpage {
struct ApprovalDepthBoxes {
  int upper = approvalbox::kNewUpperDepth;
  int lower = approvalbox::kNewLowerDepth;
};
/// The depth boxes of the change, extension and cancellation pages: SPdata(19) holds 采深上限 there.
inline constexpr ApprovalDepthBoxes kRightCaseDepthBoxes{approvalbox::kCaseUpperDepth, approvalbox::kCaseLowerDepth};
}  // namespace approvalpage

/// The controls of an approval page (审批表) that the case screens share: SPdata(0..22), the unit
/// beside the production-scale copy, 打印责任书, 配许可证号, 打印许可证, 办理完成, 价款 and 收据.
struct ApprovalPageBoxes {
  std::array<QWidget*, 23>& SPdata;
  QLabel*& reviewScaleUnit;
  std::array<QPushButton*, 4>& Command1;
  std::array<QPushButton*, 2>& Command_JKSJ;
  approvalpage::ApprovalDepthBoxes depth = {};  // the new registration's: SPdata(21) upper, SPdata(19) lower
};

/// Builds an approval page: the locked copies of page-1 values (lockBox), the boxes of the field table's
/// SPdata rows, and the case buttons.
void buildApprovalPage(QWidget* page, const forms::FieldTable& fields, const ApprovalPageBoxes& boxes);

/// Builds the pages into the screen's page widgets: pages[0] 第一页, pages[3] 第二页, pages[1] 矿区范围,
/// pages[2] 审批表.
void buildRegisterPages(forms::RegShell& shell, const std::array<QWidget*, 4>& pages, RegisterControls& c);

}  // namespace registration
