#pragma once
// What the statistics windows take from the program: the register connection, the authority,
// printing, the operation log, help, the settings dialogs and the computations. Passed in, so a test
// builds a window over a fixture; a hook left empty disables what it serves.

#include "veltrane/session/ReportSettings.h"

#include <QStringList>
#include <QVector>
#include <functional>

class QWidget;

namespace db {
class Connection;
}
namespace printing {
class ProgramPrinter;
}

namespace statistics {

/// The figures a computation gives a sheet: rows × columns of texts in the body's order (column 0,
/// the row labels, is not copied), or why it failed (the figures are then left empty).
struct SheetFigures {
  QVector<QStringList> rows;
  QString failure;
  QString notice{};  // told after the figures are shown (where the detail log went)
};

/// Computes a sheet's figures from the settings and the body's row keys; `progress` reports rows
/// handled of a total.
using FigureSource = std::function<SheetFigures(const session::Report_Settings& settings, const QStringList& rowKeys,
                                                const std::function<void(int, int)>& progress)>;

struct StatisticsContext {
  db::Connection* connection = nullptr;
  QString unitCode;  // the authority: six-digit code, a blank, the name
  printing::ProgramPrinter* printer = nullptr;
  bool paperManual = false;
  /// Appends a line to the operation log.
  std::function<void(const QString&)> writeLog;
  std::function<void(int context)> showHelp;
  /// The report's settings dialog; returns the dialog result (0 nothing, 1 layout, 2 figures).
  std::function<int(QWidget* parent, session::Report_Settings& settings)> editSettings;
  FigureSource compute;
  /// Writes the form-19 table to a file the user chose, from the settings and the body's group rows
  /// (keys and column-0 labels); it tells the user how it went.
  std::function<void(QWidget* parent, const QString& path, const session::Report_Settings& settings,
                     const QStringList& rowKeys, const QStringList& rowLabels)>
      exportForm19;
  /// Asks for a file to write (save dialog, filter as "文本文件 (*.txt)", a proposed name); empty
  /// when cancelled. Empty hook: the platform's save dialog.
  std::function<QString(QWidget* parent, const QString& filter, const QString& proposed)> chooseFile;
};

}  // namespace statistics
