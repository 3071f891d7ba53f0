#pragma once
// Reading an applicant's submission file of a new mining right (kind line "***Veltrane项目内容***")
// into a new pending application of 采矿申请登记, through the general submission reader
// (forms/cases/SubmitReader.h) with the keys of the screen's field table. What is this screen's own:
// the duplicate test of the mine name, the area and use fee computed from the coordinates, and,
// besides the combined key "开户银行及帐号", the two lines "开户银行=" and "帐号=" that the system's own
// submission writer puts out, joined into one.

#include "common/core/db/SchemaNames.h"
#include "forms/cases/SubmitReader.h"

#include <QDate>
#include <QString>
#include <functional>

namespace registration {

struct SubmitContext {
  QString useFeeRate;  // the use-fee rate, yuan per km² and year
  /// The duplicate test of the mine name (KSMC_Exist with serial -1: every row counts).
  std::function<db::ReadResult<bool>(const QString& name)> nameTaken;
  QDate today = QDate::currentDate();
  ui::Ask ask = ui::askOver(nullptr);  // shows the messages
};

/// The area of a submission file's coordinates (km², 0 without blocks) into the column; returns it.
double storeArea(const QString& coordinates, db::Record& row, const ui::Ask& ask,
                 const QString& column = schema::kMineArea);

/// The area of a submission file's coordinates (km²) into 矿区面积 and its yearly use fee at the rate
/// into 采矿权使用费.
void storeAreaAndFee(const QString& coordinates, db::Record& row, const QString& useFeeRate, const ui::Ask& ask);

/// The row a new-right submission file gives, from the line after the kind line on, with the message
/// of a Failed or Refused reading (see readSubmitLines).
ui::Refusable<forms::SubmitStatus> Read_Data01(const QStringList& lines, qsizetype position, db::Record& row,
                                               const SubmitContext& context);

/// Readfile: checks the first two lines of the file at path and reads it into a new row. Every
/// refusal has been shown to the user when this returns.
forms::SubmitOutcome Readfile(db::Connection& connection, const QString& path, const SubmitContext& context);

}  // namespace registration
