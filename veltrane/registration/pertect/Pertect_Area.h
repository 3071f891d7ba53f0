#pragma once
// The planning-area screen Pertect_Area (table 国家规划区域): the state planning areas with their
// name, category, approval, district, area and boundary, on one page in the registration-screen
// frame, without pending or browse mode. 到底图 projects the shown area onto the map layer 国家规划区域.

#include "forms/frame/AreaPage.h"
#include "forms/frame/RegScreen.h"
#include "veltrane/registration/pertect/PertectRecord.h"

#include <memory>

namespace forms {
class DistrictPicker;
}  // namespace forms
class QGroupBox;
class QMdiArea;

namespace registration {

struct PertectControls : PertectBoxes {
  QPushButton* Command4 = nullptr;  // 所在政区>>
  forms::DistrictPicker* TreeView1 = nullptr;
  std::unique_ptr<forms::CoordGrid> Grid_Graph1;
  QGroupBox* ZFRAME2 = nullptr;

  PertectControls();
  ~PertectControls();
  forms::AreaPageControls area();
};

class Pertect_Area : public forms::RegScreen {
  Q_OBJECT
 public:
  explicit Pertect_Area(forms::RegShell& shell, QWidget* parent = nullptr);
  ~Pertect_Area() override;

  /// The frame's configuration of this screen.
  static forms::RegScreenConfig configuration();

  PertectControls& controls() { return mControls; }
  /// 到底图: the stored coordinates of the shown area drawn into the layer 国家规划区域, replacing its
  /// figure after the overwrite question, all or nothing.
  void toMap();

 protected:
  void loadScreen(bool selection) override;
  void Show_Rec(const db::Record& row) override;
  void Clear_Text() override;
  bool Check01() override;
  bool Save_Data(qint32& serial) override;
  bool Readfile(const QString& path) override;
  bool canReadFiles() const override { return true; }
  QString statusName() const override;
  void pageShown(const QString& key) override;
  void newApplicationChosen() override;
  bool commandAvailable(const QString& key) const override;
  void deleteCase() override;
  void showOnMap() override;
  void runOwnCommand(const QString& key) override;

 private:
  PertectControls mControls;
  std::unique_ptr<PertectRecord> mRecord;
};

/// The open planning-area screen of an MDI area; nullptr when none is open.
Pertect_Area* findPertectArea(const QMdiArea* area);

}  // namespace registration
