#pragma once
// The three conversions between a record's stored area coordinate string (区域坐标, AreaCoord) and the
// rows of the coordinate grid, and the grid's plain-text listing.
//
// The line text is the intermediate form held between setting the grid's string and filling the
// grid: the number of lines, then one line per data row, every line ended by CR LF:
//   point line      "<point number>,<x>,<y>,"
//   block-end line  "*,<起标高>,<止标高>,<矿体标识>,<性质>"
// An empty line text stands for a string that cannot be read.
//
// Cells show the stored values as numbers: coordinates with four decimals (packed degrees), plane
// metres with two, elevations and 性质 in their shortest form (an empty one as 0). Each cell also keeps
// the stored value (without surrounding blanks), so a string read into the grid and built again
// without edits comes back with the same values.

#include "common/core/coords/grid/GridRows.h"
#include "common/core/ui/Message.h"

#include <QString>
#include <optional>

namespace coords::grid {

/// Stored string to line text. CR and LF are removed first; the declared block count is not used
/// (blocks are read until the text runs out); a last value without its trailing comma is accepted.
/// Returns "" for a text without a comma, a block of 0 points or a point or block value missing its
/// comma. More than 32767 lines give "" refused with "坐标错误: 6", LF CR, "溢出" (no title, no icon).
ui::Refusable<QString> Get_XY_Area(const QString& stored);

/// Fills the rows from line text (the rows are replaced). Returns the coordinate type detected from
/// the first data row (geographic when its x and y both read as numbers below 1000, else plane), or
/// nullopt when the text holds no line feed, in which case the rows are left untouched.
std::optional<int> Fill_Grid(const QString& lineText, GridRows& rows);

/// The stored string of the rows: the block count, then per block its point count, its points
/// (number, x, y as the cells hold them, trimmed) and its four values, every token followed by ",".
/// A "," in a label is written as "，". An empty 性质 cell is set to "1" first. A last block without
/// a block-end row is closed with four empty values. "" when there is no data row.
QString Build_ZB_String(GridRows& rows);

/// A coordinate cell (X or Y) of a point row shown as a plane grid shows it, in metres with two
/// decimals ("38500000.00"), keeping its value as it stands; a block end, another column and a value
/// that is no number are left as shown.
void showPlaneMetres(GridRows& rows, int row, int column);
/// Both coordinates of a point row so, when its Y reads as a plane coordinate (above 1000).
void showPlaneMetres(GridRows& rows, int row);

/// A plain-text listing: the number of data rows, then per row the point number padded with blanks
/// to 9 ANSI bytes, ",", x padded to 11 bytes, ",", y; a block-end row its five cells joined by ", ".
/// Every line ends with CR LF.
QString List_Grid_Text(const GridRows& rows);

}  // namespace coords::grid
