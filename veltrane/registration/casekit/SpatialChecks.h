#pragma once
// The district and overlap checks that the completion of a new registration runs on its stored case.
// The spatial checks fill this in; until then PassingSpatialChecks lets every case pass.

#include "forms/frame/RegServices.h"

#include <QString>

class QWidget;

class SpatialChecks {
 public:
  virtual ~SpatialChecks() = default;
  /// Check_Project_Bound: tells the user when the case's area leaves the authority's district; never
  /// stops its caller.
  virtual void checkDistrict(QWidget* parent, const QString& table, qint32 sqxh) = 0;
  /// Check_Project_Overlap on the local register (the case itself left out): true when the area
  /// overlaps no other (gNoOverlap).
  virtual bool checkOverlap(QWidget* parent, const QString& table, qint32 sqxh) = 0;
};

/// Until the spatial checks exist: no district message, no overlap.
class PassingSpatialChecks : public SpatialChecks {
 public:
  void checkDistrict(QWidget*, const QString&, qint32) override {}
  bool checkOverlap(QWidget*, const QString&, qint32) override { return true; }
};

/// The checks as the registration services provide them; a service left empty passes.
class ServiceSpatialChecks : public SpatialChecks {
 public:
  explicit ServiceSpatialChecks(const RegServices& services) : mServices(services) {}
  void checkDistrict(QWidget* parent, const QString& table, qint32 sqxh) override {
    if (mServices.checkDistrict) mServices.checkDistrict(parent, table, sqxh, 0);
  }
  bool checkOverlap(QWidget* parent, const QString& table, qint32 sqxh) override {
    return !mServices.checkOverlap || mServices.checkOverlap(parent, table, sqxh);
  }

 private:
  const RegServices& mServices;
};
