#pragma once
// The four pages of the new-registration screen and their controls, by the names the screen's
// procedures use: the box arrays p1DATA(0..35) and SPdata(0..22), the coded lists Combo1(0..7), the
// mineral entry, the district picker, the coordinate page (Grid_Graph1, ZFRAME2, 计 算, 图 形,
// AREACOM) and the review page's buttons. Positions are fixed in twips.

#include <QString>
#include <array>
#include <memory>

class CodedCombo;
class CoordGrid;
class DistrictPicker;
class MineralEntry;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class RegShell;

struct RegisterControls {
  /// p1DATA(i): a QLineEdit or a MultiLineBox; index 10 is not used (nullptr).
  std::array<QWidget*, 36> p1DATA{};
  /// SPdata(i): the review page's boxes.
  std::array<QWidget*, 23> SPdata{};
  std::array<CodedCombo*, 8> Combo1{};
  MineralEntry* mineral = nullptr;  // KCDM, KCDMcom, List1, TreeView2
  QLabel* Label1_26 = nullptr;      // "开采主矿种", caption of KCDM
  QLabel* Label1_22 = nullptr;      // unit of 设计规模, design text "万吨/年"
  QLabel* Label1_12 = nullptr;      // unit of 总储量, design text "万吨"
  QLabel* Label2_40 = nullptr;      // unit beside 生产规模 on the review page
  QPushButton* Command3 = nullptr;  // "所在政区>>"
  DistrictPicker* TreeView1 = nullptr;

  std::unique_ptr<CoordGrid> Grid_Graph1;
  QGroupBox* ZFRAME2 = nullptr;
  QPushButton* CALCOM = nullptr;   // "计 算"
  QPushButton* GRPHCOM = nullptr;  // "图 形"
  QComboBox* AREACOM = nullptr;    // "直角坐标", "经纬坐标"

  std::array<QPushButton*, 4> Command1{};      // 打印责任书, 配许可证号, 打印许可证, 办理完成
  std::array<QPushButton*, 2> Command_JKSJ{};  // 价款, 收据

  RegisterControls();
  ~RegisterControls();

  QLineEdit* line(int index) const;  // p1DATA(index) when it is single-line, else nullptr
  QString p1(int index) const;       // the text of p1DATA(index)
  QString sp(int index) const;       // the text of SPdata(index)
};

/// The design texts of the two unit labels.
inline const QString kDesignScaleUnit = QStringLiteral("万吨/年");
inline const QString kReservesUnit = QStringLiteral("万吨");

/// Builds the pages into the screen's page widgets: pages[0] 第一页, pages[3] 第二页, pages[1] 矿区范围,
/// pages[2] 审批表.
void buildRegisterPages(RegShell& shell, const std::array<QWidget*, 4>& pages, RegisterControls& c);
