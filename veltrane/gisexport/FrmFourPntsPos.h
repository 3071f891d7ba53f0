#pragma once
// 控制点转出Mapgis明码文件（*.wal）: four map-sheet control points typed as plane coordinates or as
// packed degrees, written as a MapGIS line file (ControlPointsLine).

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace gisexport {

class FrmFourPntsPos : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4340;
  /// askPath: the save dialog with its filter ("text|pattern"); nothing when cancelled. Empty: the
  /// standard dialog.
  using AskPath = std::function<std::optional<QString>(QWidget* parent, const QString& filter)>;
  explicit FrmFourPntsPos(AskPath askPath = {}, QWidget* parent = nullptr);

  std::array<QRadioButton*, 2> Option1{};
  std::array<QLabel*, 2> Label2{};
  QLabel* Label3 = nullptr;
  std::array<QLineEdit*, 8> TxtPoint{};

  /// Option1[0] or Option1[1] chosen: the headings and the hint of the input kind.
  void chooseKind(int index);
  /// 转出: checks the points, asks for the file and writes it.
  void transfer();

 private:
  AskPath mAskPath;
};

}  // namespace gisexport
