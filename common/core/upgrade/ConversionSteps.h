#pragma once
// The steps that bring a database into the current structure, in their order: the table copy into
// a work database made from the template, then the repairs of the copied data. The maintenance
// tool's conversion and the verification tool's in-place upgrade run the same list.

#include "common/core/upgrade/RunContext.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace upgrade {

struct ConversionStep {
  QString name;  // a short name for measurements
  std::function<void(RunContext&)> run;
};

/// The copy of the listed tables (in their order) followed by the repairs: archive numbers of the
/// documents, end dates of archived rights, prices by structure version, old transfers, design scale.
std::vector<ConversionStep> conversionSteps(const QStringList& tables);

/// Runs the steps on the context; failures are counted by the context's error policy, and a step
/// that finds the source damaged stops the run (the steps after it do not run).
void runConversionSteps(RunContext& context, const QStringList& tables);

}  // namespace upgrade
