#pragma once
// The frame of the three statistics windows: the toolbar of commands by key, the sheet in a
// scrolled viewport laid out by the sheet layout, the status bar (page size, period) and progress
// bar, and the commands they share: print, text export, workbook export, settings, help, quit.
// Each window is a configuration of it that builds and places its own sheet.

#include "common/core/db/DbError.h"
#include "veltrane/statistics/StatisticsContext.h"
#include "veltrane/statistics/StatisticsSheet.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QScrollBar;
class QToolBar;
class QToolButton;
class QAction;

namespace statistics {

class SheetView;

/// One toolbar button: key, caption, tooltip.
struct SheetCommand {
  QString key;
  QString caption;
  QString tip;
};

struct StatisticsWindowConfig {
  QString caption;
  int helpContext = 0;
  qint32 statusWidth = 4000;  // twips
  QVector<SheetCommand> commands;
  QVector<SheetCommand> saveMenu;  // the drop-down of the "Save" button; "-" a separator
  int paperSize = 0;               // 0: the print keeps the printer's paper
  int orientation = 0;
  QString logSuffix;      // after "打印[" + caption: "表],时间范围:" + the period, or "表]..."
  bool logPeriod = true;  // the period panel's text follows the suffix
  QString periodTip;
  /// The price statistics keep their sheet on 统计 (only the figures are emptied) and place it again
  /// after a rebuild for new figures; the others rebuild and place it before computing, and only
  /// rebuild after such a settings change.
  bool keepSheetOnRun = false;
};

class StatisticsWindow : public QDialog {
  Q_OBJECT
 public:
  StatisticsWindow(const StatisticsContext& context, session::Report_Settings& settings, StatisticsWindowConfig config,
                   QWidget* parent);
  ~StatisticsWindow() override;

  const StatisticsSheet& sheet() const { return mSheet; }
  /// Runs the command of a toolbar key (also the export menu's keys), as a click does.
  void runCommand(const QString& key);
  QString pageSizePanel() const;
  QString periodPanel() const;
  QAction* action(const QString& key) const;
  /// The seven toolbar commands 统计 刷新 保存 设置 打印 返回 帮助, the save button by its key and tip.
  static QVector<SheetCommand> toolbarCommands(const QString& saveKey, const QString& saveTip);

 protected:
  /// The window's own commands (its exports); false for a key it leaves to the frame.
  virtual bool command(const QString& key) = 0;
  /// Builds the grids from scratch (figures gone; fills mRowKeys) and places them by the settings.
  virtual void buildSheet() = 0;
  virtual void placeSheet() = 0;
  /// The status bar's period text from the settings.
  virtual QString periodLine() const;
  /// Loads the sheet: the settings' defaults are already filled.
  void loadSheet();
  /// Redraws the sheet after the builders changed it.
  void sheetChanged();
  /// Redraws a rebuilt sheet and tells the user when its group rows could not all be read.
  void sheetBuilt(const db::DbResult& rowsRead);

  void setPeriodText(const QString& text);
  /// Shows the printer message at load and disables PRINT when no printer is installed.
  void checkPrinters();
  /// Copies the computation's figures into the body (columns 1 on); a failure is shown and leaves
  /// the figures empty.
  bool fillFigures();
  /// Empties columns 1 on of every body row.
  void clearFigures();
  /// The settings dialog; returns its result (0 when there is none).
  int editSettings();
  void printSheet();
  void exportText();
  void exportWorkbook(const QString& sheetName);
  QString chooseFile(const QString& filter, const QString& proposed = QString());
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

  const StatisticsContext& mContext;
  session::Report_Settings& mSettings;
  StatisticsWindowConfig mConfig;
  StatisticsSheet mSheet;
  QStringList mRowKeys;  // the key of each group row, in body order

 private:
  void settingsCommand();
  void buildToolbar();
  void layoutWindow();
  void scrolled();
  bool printReport();

  QToolBar* mBar = nullptr;
  QWidget* mView = nullptr;
  SheetView* mSheetView = nullptr;
  QScrollBar* mVertical = nullptr;
  QScrollBar* mHorizontal = nullptr;
  QWidget* mStatus = nullptr;
  QLabel* mPanels[3] = {nullptr, nullptr, nullptr};
  QProgressBar* mProgress = nullptr;
  QToolButton* mSaveButton = nullptr;
};

}  // namespace statistics
