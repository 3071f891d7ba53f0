#pragma once
// Lists of entity ids (OIDs) as the callers pass them around: ordered, addressed by index from 0,
// with the set operations the queries and checks combine them with. OIDs are above 0; 0 names no
// entity.

#include <QHash>
#include <QVector>
#include <QtGlobal>
#include <initializer_list>

namespace mapengine {

class OidList {
 public:
  OidList() = default;
  OidList(std::initializer_list<qint64> oids) : mOids(oids) {}
  explicit OidList(QVector<qint64> oids) : mOids(std::move(oids)) {}

  int count() const { return int(mOids.size()); }
  bool isEmpty() const { return mOids.isEmpty(); }
  /// The OID at an index from 0; 0 for an index out of range.
  qint64 item(int index) const { return index >= 0 && index < mOids.size() ? mOids[index] : 0; }
  bool contains(qint64 oid) const { return mOids.contains(oid); }
  void add(qint64 oid) { mOids.append(oid); }
  void clear() { mOids.clear(); }
  /// The OIDs in order (a copy, so that a loop over a temporary list's values stays safe).
  QVector<qint64> values() const { return mOids; }
  QVector<qint64>::const_iterator begin() const { return mOids.cbegin(); }
  QVector<qint64>::const_iterator end() const { return mOids.cend(); }

  /// Appends every OID of other that this list does not hold yet (order kept: this list, then the
  /// new ones in other's order).
  void merge(const OidList& other);
  /// Keeps only the OIDs that other holds as well.
  void intersect(const OidList& other);
  /// Removes every OID that other holds.
  void exclude(const OidList& other);

  friend bool operator==(const OidList&, const OidList&) = default;

 private:
  QVector<qint64> mOids;
};

/// Which new OID a copied entity received for its old one.
class OidMapping {
 public:
  void add(qint64 oldOid, qint64 newOid) { mMap.insert(oldOid, newOid); }
  /// The new OID of an old one; 0 when it was not copied.
  qint64 find(qint64 oldOid) const { return mMap.value(oldOid, 0); }
  int count() const { return int(mMap.size()); }
  void clear() { mMap.clear(); }

 private:
  QHash<qint64, qint64> mMap;
};

}  // namespace mapengine
