#pragma once
// What every step of a conversion run works with: the source (only read), the work database (every
// write), the run's settings, the display and the error policy. The maintenance tool and the
// verification tool's in-place upgrade run the same steps; their few differences are settings here.

#include "common/core/db/Connection.h"
#include "common/core/upgrade/RunErrors.h"
#include "common/core/upgrade/SourceReader.h"

namespace upgrade {

class RunContext {
 public:
  RunContext(SourceReader& source, db::Connection& work, RunErrors& errors)
      : source(source), work(work), errors(errors) {}

  SourceReader& source;
  db::Connection& work;
  RunErrors& errors;
  bool keepRegionCodes = true;  // CheckXZQ: the source's region codes replace the template's
  // How the transfers' resource-tax amounts move into their price columns: over any price (false), or
  // only into a price of 0 so that a price already set is kept (true).
  bool taxOnlyIntoZeroPrice = false;

  ui::MsgAnswer tell(const ui::Message& message) const { return errors.tell(message); }
  RunDisplay& display() const { return errors.display(); }
};

}  // namespace upgrade
