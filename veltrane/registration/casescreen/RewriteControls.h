#pragma once
// The controls of the rewrite screen, by the names its procedures use, as a kind's page builder creates
// them from the field table: the application boxes p1DATA (an extension's yxDATA, a change's bgDATA),
// the approval boxes SPdata, the lists, the mineral box, the change ticks, the unit labels, 调库, the
// district picker, the coordinate grid with the buttons of its page, and the approval page's buttons.
// A control the kind's pages lack is null and is then neither written nor shown; the shared rows of
// the application page are placed here (rewritepages).

#include "forms/frame/AreaPage.h"

#include <QString>
#include <array>
#include <initializer_list>
#include <memory>

namespace forms {
class CoordGrid;
class DistrictPicker;
class FieldTable;
class MineralEntry;
class PageBuilder;
class RegShell;
}  // namespace forms
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace registration {

/// The change ticks (Check1) that the record's rules read.
namespace changetick {
inline constexpr int kMineral = 1;   // Check1(1): 开采主矿种变更
inline constexpr int kMethod = 2;    // Check1(2): 开采方式变更
inline constexpr int kTransfer = 4;  // Check1(4): 采矿权转让
}  // namespace changetick

struct RewriteControls {
  std::array<QWidget*, 21> p1DATA{};       // QLineEdit or MultiLineBox
  std::array<QWidget*, 23> SPdata{};       // QLineEdit or MultiLineBox
  QComboBox* economic = nullptr;           // 经济类型, entries "code. name"
  QComboBox* method = nullptr;             // 开采方式
  QWidget* KCDM = nullptr;                 // the mineral box (code, a blank, the name); hidden without mineral
  QWidget* KCDMcom = nullptr;              // its drop-down button
  QWidget* other_KC = nullptr;             // hidden: the fetched right's 其它主矿种
  std::array<QCheckBox*, 5> Check1{};      // the kinds of change
  QLabel* scaleUnit = nullptr;             // the unit beside 生产规模
  QLabel* reviewScaleUnit = nullptr;       // the same on the approval page
  forms::MineralEntry* mineral = nullptr;  // KCDM, KCDMcom, List1, TreeView2
  QLabel* mineralCaption = nullptr;        // "开采主矿种"
  QPushButton* Command3 = nullptr;         // 调库
  QPushButton* Command4 = nullptr;         // 所在政区>>
  forms::DistrictPicker* TreeView1 = nullptr;
  std::unique_ptr<forms::CoordGrid> Grid_Graph1;
  forms::CoordGrid* grid = nullptr;  // the same grid, as the record sees it
  QGroupBox* ZFRAME2 = nullptr;
  QPushButton* CALCOM = nullptr;
  QPushButton* GRPHCOM = nullptr;
  QComboBox* AREACOM = nullptr;
  std::array<QPushButton*, 4> Command1{};      // 打印责任书, 配许可证号, 打印许可证, 办理完成
  std::array<QPushButton*, 2> Command_JKSJ{};  // 价款, 收据

  RewriteControls();
  ~RewriteControls();

  /// The coordinates page's controls.
  forms::AreaPageControls area();
};

/// The rows that the application pages of the kinds share, placed in the order that makes the tab order.
namespace rewritepages {

/// The boxes of p1DATA that the field table places under array, in the order given.
void fields(forms::PageBuilder& b, const forms::FieldTable& table, const QString& array, RewriteControls& c,
            std::initializer_list<int> boxes);
/// The holder's boxes and the former licence, with 调库 beside the licence.
void holderAndLicence(forms::PageBuilder& b, const forms::FieldTable& table, const QString& array, int legalPerson,
                      RewriteControls& c);
/// A list where the field table places it (its caption, Enter moving on).
QComboBox* list(forms::PageBuilder& b, const forms::FieldTable& table, const QString& array, bool editable);
/// The unit label beside the scale box.
void scaleUnit(forms::PageBuilder& b, const forms::FieldTable& table, const QString& array, int scale,
               const QString& unit, RewriteControls& c);
/// 所在政区>> above the district box's row.
void districtButton(forms::PageBuilder& b, const forms::FieldTable& table, const QString& array, int district,
                    RewriteControls& c);
/// The district picker of the district box.
void districtPicker(forms::RegShell& shell, QWidget* page, int district, RewriteControls& c);

}  // namespace rewritepages

}  // namespace registration
