/*
 * Small independent rules on codes and coordinates, plus the grid check, which hands the rows to
 * the shared Check_ZB_Rows with the coordinate rules switched off.
 */
#include "veridane/checks/CheckHelpers.h"

#include "common/core/coords/grid/GridCheck.h"
#include "common/core/ui/MessageService.h"

#include <utility>

namespace veridane::checks {

bool Check_Area_Grid(coords::grid::GridRows& grid, int /*mode*/, QWidget* parent) {
  // The grid check of the registration screens without its coordinate rules is exactly this check.
  int blocks = 0;
  return ui::shownValue(
      parent, coords::grid::Check_ZB_Rows(grid, coords::grid::kGeographicType, coords::grid::NoCoordinateRules, blocks,
                                          ui::askOver(parent)));
}

quint8 Get_Point_Kind(double x, double y) {
  // The two ranges cannot overlap: (4400000, 39500000) gives 2 and (116.4, 39.9) gives 1. A
  // latitude of exactly 55 gives 0 here although Check_Area_Str accepts it.
  if (x > 1000000 && x < 10000000 && y > 10000000 && y < 100000000) return 2;
  if (x > 70 && x < 140 && y > 0 && y < 55) return 1;
  return 0;
}

qint16 Get_qdfs(const QString& text) {
  static const QString kTexts[] = {QStringLiteral("探矿权转采矿权"), QStringLiteral("竞争出让"),
                                   QStringLiteral("协议出让"), QStringLiteral("无偿")};
  for (int i = 0; i < 4; ++i)
    if (text == kTexts[i]) return qint16(i + 1);
  return 0;
}

bool Is_Upper_Mineral(qint32 code) {
  // Both ends belong to a range, so 22001 to 22003 covers three codes; a single code is written as
  // a range with equal ends.
  static const std::pair<qint32, qint32> kRanges[] = {
      {11001, 11005}, {17050, 17050}, {22001, 22003},   {32006, 32009},   {42101, 42101},
      {42200, 42202}, {52300, 52302}, {52404, 52404},   {52500, 52500},   {52600, 52600},
      {73030, 73030}, {73070, 73070}, {74080, 74080},   {74090, 74090},   {75550, 75550},
      {75690, 75690}, {83010, 83010}, {83260, 83260},   {83270, 83270},   {83910, 83910},
      {97010, 97010}, {97070, 97070}, {320012, 320015}, {320017, 320017}, {320019, 320019}};
  for (const auto& [low, high] : kRanges)
    if (code >= low && code <= high) return true;
  return false;
}

bool Is_Upper_EcoType(qint16 code) {
  // Codes 20 to 209 lie between the two groups and give false.
  return (code >= 7 && code <= 19) || code >= 210;
}

}  // namespace veridane::checks
