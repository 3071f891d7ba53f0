#pragma once
// Draws the overlapping pairs of the overlap check into the map library's temporary layers: the case
// block into 临时项目 (renewed) and the row block into 查重临时层 (made afresh), so that after a check
// the two layers hold the last pair found.

#include "veltrane/spatial/OverlapCheck.h"

namespace forms {
struct MapContext;
}  // namespace forms

namespace spatial {

class MapOverlapFigures : public OverlapFigures {
 public:
  explicit MapOverlapFigures(forms::MapContext& context) : mContext(context) {}
  /// The row block's figure id; 0 when it could not be drawn.
  qint64 drawPair(const QString& caseBlock, const QString& rowBlock) override;

 private:
  forms::MapContext& mContext;
};

}  // namespace spatial
