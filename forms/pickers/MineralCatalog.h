#pragma once
// The minerals offered by the mineral entry: the tree of mineral categories (矿类词表) with their
// minerals (矿产代码词表), and the search of the cached mineral names by a typed part of a name.

#include "common/core/db/Connection.h"
#include "common/core/helpers/Glossary.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace forms {

struct MineralCategoryNode {
  QString key;              // "root" + the category's position from 0
  QString text;             // 矿类名称, trimmed
  QStringList mineralKeys;  // "parent" + separator + a counter over the whole tree
  QStringList minerals;     // the code, a blank and 矿产名称
};

/// The tree in category order (代码), each category's minerals in code order. A mineral is taken only
/// when its trimmed code sorts after the last one taken in its category (compared by character codes,
/// starting from "0000"), so a repeated code appears once. keySeparator goes between "parent" and the
/// counter (" " on the new-registration screen). The failure when the tables cannot be read.
db::ReadResult<std::vector<MineralCategoryNode>> mineralTree(db::Connection& connection,
                                                             const QString& keySeparator = QStringLiteral(" "));

/// The entries of the name list for a typed text: every cached mineral whose 20-character name holds
/// the trimmed text (exact comparison), in cache order, as the code, a blank and the name as cached.
QStringList searchMineralNames(const std::vector<glossary::MineralCode>& cache, const QString& typed);

}  // namespace forms
