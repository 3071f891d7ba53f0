#pragma once
// The district and overlap checks as the registration services provide them, over the case screen that
// runs the completion. The checks show their own messages and windows over that screen.

#include "forms/frame/RegServices.h"
#include "veltrane/registration/caselogic/SpatialChecks.h"

#include <QString>

class QWidget;

namespace registration {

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
