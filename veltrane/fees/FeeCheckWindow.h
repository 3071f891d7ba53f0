#pragma once
// What the two fee checks share: a list of findings, a summary box, a progress bar, the 检查... /
// 停 止 button that starts or stops a scan, the buttons 返 回, 打印清单 and 催缴通知, the scan of the
// first activation, and a window that refuses to close while a scan runs. The scan lets pending
// events run in short time slices, so 停 止 and the list answer while it runs.

#include "veltrane/fees/FeeContext.h"

#include <QDialog>
#include <QRectF>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace fees {

/// Where the shared controls lie (twips).
struct FeeCheckLayout {
  QRectF window, frame, list, summary, bar;
  double buttonsLeft = 0;
  double buttonsTop = 0;
  double buttonStep = 0;
  double buttonWidth = 948;
};

class FeeCheckWindow : public QDialog {
  Q_OBJECT
 public:
  QPushButton* Command1() const { return mCommand1; }
  QPushButton* Command2(int index) const { return mCommand2[size_t(index)]; }  // 0 返回, 1 打印清单, 2 催缴通知
  QTreeWidget* ListView1() const { return mList; }
  QPlainTextEdit* Text2() const { return mText2; }
  bool running() const { return mRunning; }
  int linePicked() const { return mLinePicked; }

  /// Starts a check, or stops the running one.
  void Command1_Click();
  /// A click on the list: ignored while a scan runs; on a non-empty list it enables 催缴通知 and
  /// marks a line as chosen.
  void ListView1_Click();
  /// The texts of every list line, column by column.
  QList<QStringList> lines() const;
  /// The texts of the chosen line (empty when none).
  QStringList currentLine() const;

 protected:
  FeeCheckWindow(const FeeContext& context, bool canRemind, QWidget* parent);
  /// Builds the shared controls; the caller adds its year boxes (whose Enter starts or stops).
  void buildCommon(const FeeCheckLayout& layout, const QString& frameCaption, const QStringList& headings,
                   const QList<int>& widths);
  void watchYearBox(QLineEdit* box);

  /// Settles the year boxes before a scan (questions); false ends the click.
  virtual bool prepareYears() = 0;
  /// Runs the scan, adding lines with addLine and calling goOn after each row.
  virtual void scan() = 0;
  /// Sets the year boxes for the scan of the first activation.
  virtual void firstActivation() = 0;
  virtual void printList() = 0;
  virtual void remind() = 0;

  void addLine(const QStringList& texts);
  /// Shows the bar for a scan of `count` rows (hidden when 0).
  void startProgress(int count);
  /// After each row: serves pending events every few hundredths of a second; false when stopped.
  bool goOn(int handled);
  void endProgress();

  /// True when a line was chosen on the list; otherwise says so ("请在列表框选择输出记录!").
  bool lineChosen();

  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  /// Esc, like the close box, is refused while a scan runs.
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  FeeContext mContext;
  QPlainTextEdit* mText2 = nullptr;

 private:
  void setListCommands();

  bool mCanRemind = false;
  bool mRunning = false;
  int mLinePicked = 0;
  bool mFirstActivation = true;
  qint64 mLastRefresh = 0;
  QPushButton* mCommand1 = nullptr;
  std::array<QPushButton*, 3> mCommand2{};
  QTreeWidget* mList = nullptr;
  QProgressBar* mBar = nullptr;
  QList<QLineEdit*> mYearBoxes;
};

}  // namespace fees
