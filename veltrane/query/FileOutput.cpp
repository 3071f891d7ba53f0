/*
 * Takes the result grid to a file through a chain of questions, any of which can end the run
 * without writing. The format comes first because the save dialog's filter depends on it, then the
 * path, then the overwrite question. Text lines are written straight from the grid; the other two
 * formats need the serial numbers of the ticked rows and read the records again through the
 * connection.
 */
#include "veltrane/query/FileOutput.h"

#include "common/core/helpers/FileHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/SaveFileDialog.h"
#include "veltrane/query/ExportToMdb.h"
#include "veltrane/query/SubmitWriter.h"
#include "veltrane/query/TextLines.h"

namespace query {

namespace {

// Tables that offer no choice get text lines without a question. A chooser set in the environment
// replaces the dialog.
OutFormat chooseFormat(QWidget* parent, const QueryEnvironment& environment, const OutputChoice& choice) {
  if (!choice.ask) return OutFormat::TextLines;
  return environment.chooseFormat ? environment.chooseFormat(parent, choice.offerDatabase)
                                  : Sel_OutFormat::choose(parent, choice.offerDatabase);
}

QString chooseFile(QWidget* parent, const QueryEnvironment& environment, OutFormat format) {
  if (environment.chooseSaveFile) return environment.chooseSaveFile(parent, format);
  const QString filter =
      format == OutFormat::Database ? QStringLiteral("MS Access Files(*.mdb)") : QStringLiteral("文本文件 (*.txt)");
  return ui::askSaveFileName(parent, QString(), QString(), filter,
                             QFileDialog::DontConfirmOverwrite);  // the window asks itself
}

}  // namespace

void fileOutput(QWidget* parent, const QueryEnvironment& environment, db::Connection& connection, ResultTable& table,
                const FileOutputJob& job) {
  const OutFormat format = chooseFormat(parent, environment, job.choice);
  if (format == OutFormat::Cancelled) return;
  const QString path = chooseFile(parent, environment, format);
  if (path.isEmpty()) return;
  if (files::FileExists(path) && !ui::askYesNo(parent, QStringLiteral("文件已经存在,是否覆盖?"))) return;
  if (format == OutFormat::TextLines) {
    const TextFile::Result written = Put_Text(table, path, job.withLastColumn);
    if (!written.ok())
      ui::notify(parent, written.message, ui::MsgIcon::Critical);
    else
      ui::information(parent, QStringLiteral("文件输出完成！"));
    return;
  }
  QList<qint32> serials;
  // The serial number is expected in the grid's last column, so a listing must end with it; text
  // that is no number becomes 0.
  for (int row : table.tickedRows()) serials << table.cell(row, table.columns() - 1).trimmed().toInt();
  if (format == OutFormat::Database) {
    // An empty selection is passed on here because ExportToMdb reports it itself; the submission
    // branch below has to check on its own.
    ExportToMdb({&connection, environment.connection, job.table, serials, path, QString(), job.status}, parent);
    return;
  }
  if (serials.isEmpty()) {
    ui::critical(parent, QStringLiteral("没有选择输出记录！"), QStringLiteral("提示"));
    return;
  }
  const SubmissionOutcome outcome = WriteSubmission(connection, job.table, job.picker, serials, path);
  if (outcome.ok())
    ui::information(parent, submissionMessage(outcome));
  else
    ui::notify(parent, submissionMessage(outcome), ui::MsgIcon::Critical);
}

}  // namespace query
