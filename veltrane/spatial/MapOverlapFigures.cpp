/*
 * Draws a case block and a row block into two temporary map layers and returns the id of the row
 * figure, or 0 without a library or row layer.
 */
#include "veltrane/spatial/MapOverlapFigures.h"

#include "forms/coords/MapContext.h"
#include "forms/coords/MapView.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectFigures.h"

namespace spatial {

qint64 MapOverlapFigures::drawPair(const QString& caseBlock, const QString& rowBlock) {
  if (!mContext.library) return 0;
  const QString caseLayer = QStringLiteral("临时项目");
  const QString rowLayer = QStringLiteral("查重临时层");
  // A failed case layer skips just the case block; the row block is still drawn.
  if (casecoords::Renew_Maplayer(mContext, caseLayer).isValid())
    casecoords::Draw_CoodEntity(*mContext.library, caseBlock, caseLayer);
  if (!casecoords::Create_Maplayer(mContext, rowLayer, mapengine::EntityType::Area, mContext.mapWindow()).isValid())
    return 0;
  return casecoords::Draw_CoodEntity(*mContext.library, rowBlock, rowLayer).oid;
}

}  // namespace spatial
