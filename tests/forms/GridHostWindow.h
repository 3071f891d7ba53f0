#pragma once
// A small case screen that hosts the coordinate grid control the way the registration screens do:
// the coordinate-type list ("直角坐标", "经纬坐标"), the buttons "计 算" and "图 形", an area label, and
// the control as Grid_Graph1, wired to its four events.

#include "forms/grid/Grid_Graph.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

class GridHostWindow : public QWidget {
 public:
  explicit GridHostWindow(QWidget* parent = nullptr);

  /// Shows a stored coordinate string, as a screen does when it loads a record.
  void showRecord(const QString& areaCoord);

  forms::Grid_Graph* Grid_Graph1 = nullptr;
  QComboBox* AREACOM = nullptr;
  QPushButton* CALCOM = nullptr;
  QPushButton* GRPHCOM = nullptr;
  QLabel* areaLabel = nullptr;
  bool edited = false;
};
