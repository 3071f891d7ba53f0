#pragma once
// The extraction of a map rectangle's remote areas: the rows of one remote table whose areas meet
// the rectangle are copied into RemoteMapData.MDB (a fresh copy of remotemap.sys in the program
// folder) and their areas drawn into the remote layer "远程<kind>-<table>" of the map window, each
// row's Oid the id of its area. The rows and the layer are written in one unit of work.

#include "veltrane/serverlink/Set_Remote_Server.h"

#include <QString>
#include <functional>

class QWidget;
namespace forms {
struct MapContext;
}  // namespace forms

namespace db {
class Connection;
}

namespace serverlink {

/// What a chosen table reads: the remote table, the extra condition on 项目类型 (oil and gas keep
/// pending and registered cases in one table), the extraction table and the remote layer's name.
struct ExtractionSource {
  QString remoteTable;
  QString typeCondition;  // "" or e.g. " and 项目类型>0 and 项目类型<1000 "
  QString extractionTable;
  QString layerName;
};
ExtractionSource extractionSourceOf(int kind, const QString& chosenTable);

/// True for a column an extraction never copies (审查人意见, 审查人, 复查, 审核, 签发, 复核, 签发时间,
/// 备注, 审查日期 and any name found inside that list).
bool isReviewColumn(const QString& column);

/// CheckIsIntersect: true when the area of the text (an AreaCoord for the mining kind 0, the sibling
/// form for the others) shares at least one point with the rectangle. An area that cannot be built
/// does not meet it.
bool CheckIsIntersect(int kind, const QString& areaText, const RectParam& rect);

/// The layers an extraction can make (each kind's prefix with each of its tables).
QStringList remoteLayerNames();

struct ExtractionContext {
  forms::MapContext* map = nullptr;
  QString programFolder;
  /// The save dialog for a copy of RemoteMapData.MDB: the chosen path, "" when cancelled.
  std::function<QString(QWidget* parent)> chooseCopyFile;
};

/// RemoteMapQuery: one extraction on the remote connection. Returns the number of rows copied, or -1
/// when the run failed (template missing, the file in use, a query the remote database refused);
/// the count message and the offer to save a copy are shown here.
int RemoteMapQuery(QWidget* parent, const ExtractionContext& context, db::Connection& remote, int kind,
                   const QString& chosenTable, const RectParam& rect);

}  // namespace serverlink
