#pragma once
// One run of the maintenance tool (Convert_DB): the template of the source's kind copied into a
// work file beside the target, filled from the source (all tables, or in the import-only mode the
// region codes), repaired, and put in place of the target at the very end. The target is replaced
// whole and only after a run without failure; after failures the work file is removed, source and
// target stay as they were and the status line names the number of failures. A source found damaged
// (a table giving fewer or more rows than its catalogue counts, or one that cannot be read) stops
// the run at once, with the same end.

#include "relmor/run/KindDetection.h"

#include <QString>

class QWidget;
namespace upgrade {
class RunDisplay;
}

namespace relmor {

struct RunSettings {
  QString source;
  QString target;
  QString password;
  bool importOnly = false;      // OptionSel(1): only the region codes
  bool keepRegionCodes = true;  // CheckXZQ
};

enum class RunOutcome { Converted, Imported, Failed, SourceDamaged, NotReplaced };

class ConversionRun {
 public:
  ConversionRun(QWidget* parent, upgrade::RunDisplay& display) : mParent(parent), mDisplay(display) {}

  /// Runs the conversion of the detected source. Status texts: "导入成功!" or "转换成功!" after a
  /// clean run; the failure count otherwise.
  RunOutcome Convert_DB(const RunSettings& settings, const Detection& detection);

  /// Failures met by the last run.
  int failures() const { return mFailures; }

  /// The template file of a kind (1 探矿权.SYS, 2 采矿权.SYS, 3 油气.SYS) in the program folder.
  static QString templatePath(quint8 kind);
  /// Status line after a run that met failures.
  static QString failureText(int failures, bool importOnly);
  /// Status line after a run stopped by a damaged source.
  static QString damagedText(bool importOnly);

 private:
  /// Puts the work file in place of the target in one step; false (with a message) when it cannot.
  bool replaceTarget(const QString& work, const QString& target);

  QWidget* mParent;
  upgrade::RunDisplay& mDisplay;
  int mFailures = 0;
};

}  // namespace relmor
