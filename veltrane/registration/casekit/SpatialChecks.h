#pragma once
// The district and overlap checks that the completion of a new registration runs on its stored case.
// ServiceSpatialChecks runs them through the registration services; PassingSpatialChecks lets every
// case pass. The checks show
// their own messages and windows, over the window their maker gives them.

#include "forms/frame/RegServices.h"

#include <QString>

class QWidget;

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

/// The checks as the registration services provide them, over the case screen owner; a service left
/// empty passes.
class ServiceSpatialChecks : public SpatialChecks {
 public:
  ServiceSpatialChecks(const forms::RegServices& services, QWidget* owner) : mServices(services), mOwner(owner) {}
  void checkDistrict(const QString& table, qint32 sqxh) override {
    if (mServices.checkDistrict) mServices.checkDistrict(mOwner, table, sqxh, 0);
  }
  bool checkOverlap(const QString& table, qint32 sqxh) override {
    return !mServices.checkOverlap || mServices.checkOverlap(mOwner, table, sqxh);
  }

 private:
  const forms::RegServices& mServices;
  QWidget* mOwner;
};

}  // namespace registration
