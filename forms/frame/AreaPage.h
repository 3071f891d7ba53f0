#pragma once
// The coordinates page (矿区范围) of the case screens: the coordinate grid Grid_Graph1, the frame
// ZFRAME2 with the depth range, the area and the yearly use fee and 计 算, the button 图 形 and the
// coordinate-type box AREACOM, with the page's reactions to the grid's events. A screen names the
// field-table rows of its four boxes and keeps the controls in its own members (references here).

#include <QRectF>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace forms {

class CoordGrid;
class FieldTable;
}  // namespace forms

class QComboBox;
class QGroupBox;
class QPushButton;
class QWidget;

namespace forms {

struct AreaPageControls {
  std::unique_ptr<CoordGrid>& Grid_Graph1;
  CoordGrid*& grid;  // the same grid, as the record's boxes see it
  QGroupBox*& ZFRAME2;
  QPushButton*& CALCOM;
  QPushButton*& GRPHCOM;
  QComboBox*& AREACOM;
};

/// The field-table rows of the frame's boxes, by array and index: 开采深度起, 开采深度止, 矿区面积, 采矿权使用费.
struct AreaPageBoxes {
  QString array;
  int upper = 0;  // a row the table lacks (-1): no depth range
  int lower = 0;
  int area = 0;
  int fee = 0;  // a row the table lacks (-1): no fee box
};
}  // namespace forms

namespace areapage {

/// Builds the page: the grid at gridRect (twips), the frame under it and the buttons to its right
/// (图 形 level with the frame's top, the type box under it). The four boxes are
/// made from the field table and handed to store (index, box) for the screen's box array.
void build(QWidget* page, const forms::FieldTable& fields, const forms::AreaPageBoxes& boxes, const QRectF& gridRect,
           const forms::AreaPageControls& c, const std::function<void(int index, QWidget* box)>& store);

/// The page's reactions: a coordinate edit calls edited; the grid's rows enable 计 算 and 图 形 and
/// lock the type box; the type of loaded coordinates picks the type box's entry; the table view
/// brings the frame back; 图 形 shows the drawing; picking a type retitles the grid; 计 算 calls
/// calculate. receiver owns the connections.
void connect(QWidget* receiver, const forms::AreaPageControls& c, const std::function<void()>& edited,
             const std::function<void()>& calculate);

/// The load: the type box holds 直角坐标 and 经纬坐标 with the first chosen, the grid takes plane
/// coordinates, 计 算 and 图 形 wait for rows.
void load(const forms::AreaPageControls& c);

/// The page was brought forward: the drawing is redrawn when the grid shows it.
void shown(const forms::AreaPageControls& c);

}  // namespace areapage
