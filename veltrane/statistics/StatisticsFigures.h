#pragma once
// The computations behind the three statistics windows, as the figure sources and the form-19
// export the windows call: each turns the settings and the sheet's group rows into the
// computation's input and its result table into the sheet's figures.

#include "common/core/helpers/CodeToName.h"
#include "veltrane/statistics/StatisticsContext.h"

namespace statistics {

/// What the computations read: the register, the code caches, the authority and the program folder
/// (where the detail log and the form-19 template live). The pointers must outlive the windows.
struct FigureInputs {
  db::Connection* connection = nullptr;
  const std::vector<glossary::DicEntry>* dic = nullptr;
  const std::vector<glossary::MineralCode>* minerals = nullptr;
  QString unitCode;
  QString programFolder;
};

/// The price-payment figures; the row keys are the economic-type codes.
FigureSource priceFigures(const FigureInputs& inputs);
/// The licence-issuance figures for a grouping (0 economic type, 1 registration kind, 2 issuing
/// authority; the keys are the codes or two-digit province prefixes) and mode.
FigureSource issueFigures(const FigureInputs& inputs, int grouping, bool standard);
/// The main-mineral figures for grouping 1 (the keys are mineral entries) or 2 (province prefixes).
FigureSource mineralFigures(const FigureInputs& inputs, int grouping);

/// The form-19 export: the template copied onto the chosen file, then the records appended;
/// "文件格式不正确,导出失败..." on any failure, the detail log's place when it was written.
std::function<void(QWidget*, const QString&, const session::Report_Settings&, const QStringList&, const QStringList&)>
form19Export(const FigureInputs& inputs);

/// The group-row codes the issuance computations take: the keys as numbers, the province prefix 10
/// as 1.
std::vector<qint16> groupRowCodes(const QStringList& keys);

}  // namespace statistics
