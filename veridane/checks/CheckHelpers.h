#pragma once
// Small helpers of the checks and the record editors: the kind of a coordinate pair read from a
// file, the code of 采矿权取得方式, and the two fixed lists of codes above a local authority's level.

#include <QString>

namespace checks {

/// Get_Point_Kind: 2 for plane metres (1e6 < x < 1e7 and 1e7 < y < 1e8, the zone in front of y),
/// 1 for longitude and latitude (70 < x < 140 and 0 < y < 55), 0 otherwise; bounds exclusive.
quint8 Get_Point_Kind(double x, double y);

/// Get_qdfs: 1 探矿权转采矿权, 2 竞争出让, 3 协议出让, 4 无偿, 0 any other text (exact match).
qint16 Get_qdfs(const QString& text);

/// Is_Upper_Mineral: main-mineral codes that only a provincial authority may license.
bool Is_Upper_Mineral(qint32 code);

/// Is_Upper_EcoType: economic types 7 to 19 and 210 and above.
bool Is_Upper_EcoType(qint16 code);

}  // namespace checks
