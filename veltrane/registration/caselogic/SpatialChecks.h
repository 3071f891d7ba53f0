#pragma once
// The district and overlap checks that the completion of a new registration runs on its stored case.
// PassingSpatialChecks lets every case pass; the case screens run them through the registration
// services (casescreen/ServiceSpatialChecks.h).

#include <QString>

namespace registration {

class SpatialChecks {
 public:
  virtual ~SpatialChecks() = default;
  /// Check_Project_Bound: tells the user when the case's area leaves the authority's district; never
  /// stops its caller.
  virtual void checkDistrict(const QString& table, qint32 sqxh) = 0;
  /// Check_Project_Overlap on the local register (the case itself left out): true when the area
  /// overlaps no other.
  virtual bool checkOverlap(const QString& table, qint32 sqxh) = 0;
};

/// Lets every case pass (no district message, no overlap), for runs that are not about the checks.
class PassingSpatialChecks : public SpatialChecks {
 public:
  void checkDistrict(const QString&, qint32) override {}
  bool checkOverlap(const QString&, qint32) override { return true; }
};

}  // namespace registration
