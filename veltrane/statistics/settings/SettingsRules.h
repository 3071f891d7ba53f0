#pragma once
// The rules of the three statistics settings dialogs, without widgets: the spin step of a margin or
// start-page box, the periods of the main-mineral dialog, the subtitles that follow the period, and
// the confirmation: the checks in their order with their messages, then the write-back of every
// changed field in each dialog's own order, which decides the result code.

#include "veltrane/session/ReportSettings.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>

namespace stats {

/// Which dialog: TABSET (price), TABSET_NEW (issuance), TABSET_KZ (main mineral).
enum class SettingsKind { Price, Issue, Mineral };

enum class SpinBox { Margin, StartPage };

/// One arrow of a spin widget on its box: the new box text, or nullopt when the step is refused (a
/// margin leaves 0..80 in steps of 0.1, a start page 1..999) or the box holds no number. The whole
/// text must be a number; the result is its shortest decimal form ("1.6", "2", "0").
std::optional<QString> spinStep(const QString& boxText, SpinBox box, bool up);

/// What the dialog's controls hold on 确 定.
struct SettingsEntry {
  QString topMargin, leftMargin, bottomMargin;  // box texts
  QString firstPage;
  bool pageNoOn = false;
  int style = 0;
  int position = 0;
  QString reviewer, preparer, reportUnit, title, subtitle;
  QString firstText, secondText;  // years (price) or the two date boxes
  int priceMode = 0;
  int periodType = 1;  // main mineral: 1..4; the date boxes already hold the period of types 1..3
  bool ownLevelOnly = false;
  bool writeLog = false;
};

/// The outcome of 确 定: a refusal message (the dialog stays open, nothing stored), or the settings
/// with every changed field stored and the change kind of the last changed field of the order.
struct SettingsConfirm {
  QString refusal;
  session::Report_Settings settings;
  session::SettingsChange change = session::SettingsChange::None;
  bool accepted() const { return refusal.isEmpty(); }
};

SettingsConfirm confirmSettings(SettingsKind kind, const SettingsEntry& entry, const session::Report_Settings& current);

/// The main-mineral period of a type (1 year, 2 quarter, 3 month) in a year: 1 January to the end
/// of the year, of quarter index + 1, or of month index + 1.
std::pair<QDate, QDate> periodDates(int periodType, int year, int index);
/// The last completed period of a type before today: its year and its quarter or month index.
std::pair<int, int> lastCompletedPeriod(int periodType, const QDate& today);
/// The automatic subtitle: the year item, the year item and the quarter or month item, or for a free
/// period "yyyy年m月d日至yyyy年m月d日" from the two date texts ("" when either is no date).
QString autoSubtitle(int periodType, const QString& yearItem, const QString& partItem, const QString& startText,
                     const QString& endText);
/// The issuance dialog's subtitle for a period of whole years: the start year + "年" when the texts
/// are dates from 1 January to 31 December; nullopt otherwise.
std::optional<QString> yearSubtitle(const QString& startText, const QString& endText);

}  // namespace stats
