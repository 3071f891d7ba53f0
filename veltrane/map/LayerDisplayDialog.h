#pragma once
// 图层显示配置: the layer display configuration of a compound map: visibility, display scale range
// and drawing style of each layer, written to the map on 确定 (取消 changes nothing).

#include "mapengine/LayerConfig.h"

#include <QDialog>
#include <vector>

class QTableWidget;

namespace mapengine {
class CompoundMap;
}

namespace mapwindow {

class LayerDisplayDialog : public QDialog {
  Q_OBJECT
 public:
  LayerDisplayDialog(mapengine::CompoundMap& map, QWidget* parent = nullptr);

  QTableWidget* table() const { return mTable; }
  /// The configurations as the dialog holds them now (in the map's order).
  std::vector<mapengine::LayerConfig> edited() const;
  /// 确定: writes the edited configurations to the map.
  void commit();

 private:
  void chooseColour(int row, int column);

  mapengine::CompoundMap& mMap;
  std::vector<mapengine::LayerConfig> mConfigs;
  QTableWidget* mTable = nullptr;
};

}  // namespace mapwindow
