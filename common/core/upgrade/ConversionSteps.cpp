/*
 * Builds the ordered step list of a conversion and runs it on one shared RunContext. Each step
 * creates a short-lived worker object, so steps hand their results on through the work database
 * and the context's error state.
 */
#include "common/core/upgrade/ConversionSteps.h"

#include "common/core/upgrade/ArchiveRepairs.h"
#include "common/core/upgrade/DesignScale.h"
#include "common/core/upgrade/PriceFixes.h"
#include "common/core/upgrade/StructureCopy.h"
#include "common/core/upgrade/TransferRows.h"

namespace upgrade {

std::vector<ConversionStep> conversionSteps(const QStringList& tables) {
  // tables is captured by value, so the returned list can outlive the caller's argument.
  return {
      {QStringLiteral("copy"), [tables](RunContext& c) { StructureCopy(c).copyTables(tables); }},
      {QStringLiteral("documents"), [](RunContext& c) { ArchiveRepairs(c).repairDocuments(); }},
      {QStringLiteral("archive end dates"), [](RunContext& c) { ArchiveRepairs(c).repairArchiveEndDates(); }},
      {QStringLiteral("prices"), [](RunContext& c) { PriceFixes(c).run(); }},
      {QStringLiteral("transfers"), [](RunContext& c) { TransferRows(c).run(); }},
      {QStringLiteral("design scale"), [](RunContext& c) { DesignScale(c).run(); }},
  };
}

void runConversionSteps(RunContext& context, const QStringList& tables) {
  for (const ConversionStep& step : conversionSteps(tables)) {
    // Asked before each step: a stop raised during the copy skips the repairs, while a merely
    // counted failure lets the next step run.
    if (context.errors.stopped()) return;
    step.run(context);
  }
}

}  // namespace upgrade
