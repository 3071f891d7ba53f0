#pragma once
// The rows of the attribute view of a picked remote figure: per ticked column its name, the value as
// the clerk reads it (codes decoded, dates and areas in words) and whether it is a long text; and the
// corner list of a remote area string.

#include "common/core/db/ReadResults.h"
#include "common/core/helpers/CodeToName.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class Connection;
}

namespace pointseek {

/// The kind of right of a remote layer by its first four characters: 远程探矿 1, 远程采矿 2,
/// 远程油气 3, anything else 0.
qint16 remoteKindOf(const QString& layerName);

/// The text shown for one value: Code_To_Name first (Null decodes as ""); only when that is empty a
/// date column (ADO 7, 133, 134, 135) as "yyyy年m月d日", 总面积 and 调查面积 as the general number
/// followed by "平方公里", any other column as its stored text. Null and unreadable values give "".
QString shownValue(qint16 kind, const QString& field, int adoType, const QVariant& value,
                   const glossary::CodeCaches& caches);

/// True for the long-text ADO types 201 and 203.
bool isLongText(int adoType);

struct AttributeRow {
  QString name;
  QString value;
  bool longText = false;
};

/// The ticked columns (ordinals from 0 in the table's column order) of the record of the table whose
/// OID is oid, in ordinal order. Empty when nothing is ticked, the table is missing or the record is
/// missing; the failure when the record cannot be read. An ordinal past the table's columns is passed
/// over.
db::ReadResult<std::vector<AttributeRow>> attributeRows(db::Connection& connection, const QString& table, qint64 oid,
                                                        const std::vector<int>& tickedOrdinals, qint16 kind,
                                                        const glossary::CodeCaches& caches);

/// Tran_AreaStr_XY: the corner list of a remote area string ("blocks, then per block n, n pairs x, y
/// and three block values"): one line per point "x,y,", one line per block of its first two values
/// "v1,v2,", each ending in CR LF; values trimmed. A last third value without its comma closes the
/// list as "v1,v2,v3". "" for a text without a comma, a point count of 0, or a point or one of the
/// first two block values without its comma.
QString Tran_AreaStr_XY(const QString& text);

/// The corner list of a figure of a remote layer: a mining layer's 区域坐标 is an AreaCoord string
/// (point numbers and four block values), listed as the same corners and the block's first two values;
/// the other layers' strings go to Tran_AreaStr_XY as they are.
QString cornerList(qint16 kind, const QString& text);

/// The fields ticked in the attribute view's chooser for a picked figure. names: the table's columns in
/// order; offered: whether each is among the layer's default columns. With a remembered choice
/// (fieldNames not empty) on the same layer as the last pick, a column is ticked when its name occurs
/// anywhere in fieldNames, ignoring case, and fieldNames stays; otherwise the defaults are ticked and
/// fieldNames becomes their names joined by ",".
std::vector<bool> tickedFields(const QStringList& names, const std::vector<bool>& offered, QString& fieldNames,
                               bool sameLayer);

}  // namespace pointseek
