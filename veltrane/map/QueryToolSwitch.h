#pragma once
// The click counters of the map window's five toggling query tools: a click adds one
// to the tool's counter; an odd count switches the tool on and sets the others back to 2, an even
// count switches it off and sets its own back to 2.

#include <array>

namespace mapwindow {

enum class QueryTool {
  PointSeek = 0,      // 点选查询
  RadiusSeek = 1,     // 半径查询
  TracedPolygon = 2,  // 交互输入多边形
  FilePolygon = 3,    // 读文件输入多边形
  DistrictSeek = 4    // 政区查询
};

/// Counts a click on a tool; true when it switches the tool on.
bool clickQueryTool(std::array<int, 5>& counters, QueryTool tool);
/// Every counter back to its resting value 2 but the named one's.
void resetOtherQueryTools(std::array<int, 5>& counters, QueryTool tool);

}  // namespace mapwindow
