#pragma once
// The step boundaries of a unit of work by name, for the fault tests and their child processes.

#include "mapengine/UnitOfWork.h"

#include <QString>

inline constexpr mapengine::FaultPoint kAllFaultPoints[] = {
    mapengine::FaultPoint::Begin, mapengine::FaultPoint::AttributeWrite, mapengine::FaultPoint::BeforeLibraryCommit,
    mapengine::FaultPoint::BeforeRegisterCommit, mapengine::FaultPoint::BeforeJournalClear};

inline QString faultPointName(mapengine::FaultPoint point) {
  switch (point) {
    case mapengine::FaultPoint::Begin:
      return QStringLiteral("Begin");
    case mapengine::FaultPoint::AttributeWrite:
      return QStringLiteral("AttributeWrite");
    case mapengine::FaultPoint::BeforeLibraryCommit:
      return QStringLiteral("BeforeLibraryCommit");
    case mapengine::FaultPoint::BeforeRegisterCommit:
      return QStringLiteral("BeforeRegisterCommit");
    case mapengine::FaultPoint::BeforeJournalClear:
      return QStringLiteral("BeforeJournalClear");
  }
  return {};
}

/// True when the work is in every store after a failure at that point: only the last boundary comes
/// after the register's commit.
inline bool workSurvives(mapengine::FaultPoint point) {
  return point == mapengine::FaultPoint::BeforeJournalClear;
}
