#pragma once
// The planning-area record: the boxes of Pertect_Area written into a row of 国家规划区域 (Put_Rec),
// filled from a row (Show_Rec) and emptied (Clear_Text). 所在行政区 is touched only on an upgraded
// database; the coordinates are written with their extent.

#include "common/core/cases/CaseDraft.h"
#include "common/core/db/Record.h"
#include "forms/frame/RecordBinder.h"

#include <QString>
#include <QStringList>
#include <array>

namespace forms {
class CoordGrid;
}  // namespace forms
class QComboBox;
class QPushButton;
class QWidget;

namespace registration {

struct PertectBoxes {
  std::array<QWidget*, 5> p1DATA{};  // 区域名称, 区域类别, 批准机关及文号, 区域面积, 所在行政区
  forms::CoordGrid* grid = nullptr;  // Grid_Graph1
  QPushButton* CALCOM = nullptr;
  QPushButton* GRPHCOM = nullptr;
  QComboBox* AREACOM = nullptr;
};

class PertectRecord {
 public:
  static const QString& table();  // 国家规划区域

  PertectRecord(PertectBoxes boxes, bool dbUpgraded);

  /// The boxes as a draft of the row; the store refuses what the row cannot take.
  casestore::CaseDraft Put_Rec() const;
  /// Fills the boxes and the grid from a row; 区域面积 shows three decimals.
  void Show_Rec(const db::Record& row);
  /// Empties the boxes and the grid for a new area.
  void Clear_Text();

 private:
  PertectBoxes mBoxes;
  bool mUpgraded = false;
  forms::RecordBinder mBinder;
};

}  // namespace registration
