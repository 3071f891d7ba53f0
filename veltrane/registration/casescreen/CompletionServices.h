#pragma once
// What a case screen hands its completion: the district and overlap checks as the registration
// services provide them (a service left empty passes), and the screen's Ask, which shows every message
// over the screen and the finish question as the services' finish window.

#include "common/core/ui/Message.h"
#include "forms/frame/RegServices.h"
#include "veltrane/registration/caselogic/SpatialChecks.h"

#include <QString>

class QWidget;

namespace registration {

class ServiceSpatialChecks : public SpatialChecks {
 public:
  explicit ServiceSpatialChecks(const forms::RegServices& services) : mServices(services) {}
  forms::SpatialVerdict checkDistrict(const QString& table, qint32 sqxh) override {
    return mServices.checkDistrict ? mServices.checkDistrict(table, sqxh) : forms::SpatialVerdict{};
  }
  forms::SpatialVerdict checkOverlap(const QString& table, qint32 sqxh) override {
    return mServices.checkOverlap ? mServices.checkOverlap(table, sqxh) : forms::SpatialVerdict{};
  }
  forms::SpatialVerdict recheckOverlap(const QString& table, qint32 sqxh) override {
    return mServices.recheckOverlap ? mServices.recheckOverlap(table, sqxh) : checkOverlap(table, sqxh);
  }

 private:
  const forms::RegServices& mServices;
};

/// The Ask of a case screen's completion: messages and questions over the screen, the finish question
/// as the finish window (wkFin) when the services have one, else taken as "完成 ".
ui::Ask caseScreenAsk(QWidget* screen, const forms::RegServices& services);

}  // namespace registration
