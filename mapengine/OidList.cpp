/*
 * Combines id lists through a temporary hash set of one side, so membership tests avoid scanning a
 * list per id.
 */
#include "mapengine/OidList.h"

#include <QSet>

namespace mapengine {

void OidList::merge(const OidList& other) {
  QSet<qint64> present(mOids.begin(), mOids.end());
  for (qint64 oid : other.mOids)
    if (!present.contains(oid)) {
      // Recorded at once, so that an id repeated within other is appended a single time.
      present.insert(oid);
      mOids.append(oid);
    }
}

void OidList::intersect(const OidList& other) {
  const QSet<qint64> keep(other.mOids.begin(), other.mOids.end());
  mOids.removeIf([&](qint64 oid) { return !keep.contains(oid); });
}

void OidList::exclude(const OidList& other) {
  const QSet<qint64> drop(other.mOids.begin(), other.mOids.end());
  mOids.removeIf([&](qint64 oid) { return drop.contains(oid); });
}

}  // namespace mapengine
