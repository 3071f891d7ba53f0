#pragma once
// The same-data keys of the merged tables: which source column must not be empty for a row to take
// part, and which target rows a source row replaces.

#include "common/core/db/Record.h"

#include <QStringList>
#include <QVariantList>

namespace veridane::merge {

struct SameDataKey {
  QString leaveOutColumn;     // a source row with this column empty is left out
  QStringList targetColumns;  // target columns compared ...
  QStringList sourceColumns;  // ... with these source columns, in the same order
};

/// The key of a merged table; an empty key for any other table.
SameDataKey sameDataKey(const QString& table);

/// The bound condition " where a=? and b=?" of the key and its values from the source row (Null as
/// an empty text, as the field text reads it).
QString keyCondition(const SameDataKey& key);
QVariantList keyValues(const SameDataKey& key, const db::Record& source);

}  // namespace veridane::merge
