#pragma once
// The administrative divisions of the district picker, read from 行政区代码 (代码: six digits, a
// province ending in "0000", a prefecture in "00", anything else a county; codes beginning "20" or
// "30" never shown). The tree covers the authority's province, or every province for the national
// authority (发证机关 beginning with "10"); prefectures carry a placeholder child ("NULL") until their
// counties are read on first opening.

#include "common/core/db/Connection.h"

#include <QString>
#include <vector>

namespace forms {

struct DistrictNode {
  QString key;   // "root", "A…", "B…", "C…" (the letter, then the code's significant digits or a running number)
  QString text;  // the district's 名称, "Ostrovar" for the national top node, "NULL" for a placeholder
  QString parentKey;  // "" for a top node
};

struct DistrictTreeOptions {
  /// The national tree has a top node "Ostrovar" over the provinces; false leaves the provinces as
  /// top nodes (the transfer screen).
  bool nationalRoot = true;
};

/// The province number: the first two characters of 参数表.发证机关 read as a whole number; 0 when the
/// table has no row; the failure when it cannot be read.
db::ReadResult<int> districtProvince(db::Connection& connection);

/// The nodes of the tree, parents before children, in code order; the failure when they cannot be read.
db::ReadResult<std::vector<DistrictNode>> districtNodes(db::Connection& connection, int province,
                                                        const DistrictTreeOptions& options);

/// The counties of a prefecture node (its key less the first letter is the prefecture's four digits);
/// the failure when they cannot be read.
db::ReadResult<std::vector<DistrictNode>> countyNodes(db::Connection& connection, const QString& prefectureKey);

/// The six-digit code a node stands for: for "root" the authority's own code (the first six
/// characters of the trimmed unitCode); otherwise the key less its first letter, completed with
/// "0000" (two digits) or "00" (four digits).
QString districtCode(const QString& key, const QString& unitCode);

}  // namespace forms
