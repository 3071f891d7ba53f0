/*
 * Turns a licence number into a completed type; a digit that matches neither comparison, or a
 * number too short, ends in nullopt.
 */
#include "veltrane/registration/caselogic/ProjectType.h"

#include "veltrane/registration/licence/LicenceNo.h"

namespace registration {

namespace projecttype {

std::optional<qint16> completedNewType(const QString& licenceNo) {
  const QChar digit = licenceno::typeDigit(licenceNo);
  if (digit == u'1') return kNewRegistered;
  if (digit == u'4') return kExchangeRegistered;
  return std::nullopt;
}

}  // namespace projecttype

}  // namespace registration
