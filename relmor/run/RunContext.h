#pragma once
// What every step of a conversion run works with: the source (only read), the work database (every
// write), the window's settings, the display and the error policy.

#include "common/core/db/Connection.h"
#include "relmor/run/RunErrors.h"
#include "relmor/source/SourceReader.h"

class RunContext {
 public:
  RunContext(SourceReader& source, db::Connection& work, RunErrors& errors)
      : source(source), work(work), errors(errors) {}

  SourceReader& source;
  db::Connection& work;
  RunErrors& errors;
  bool keepRegionCodes = true;  // CheckXZQ: the source's region codes replace the template's

  QWidget* parent() const { return errors.parent(); }
  RunDisplay& display() const { return errors.display(); }
};
