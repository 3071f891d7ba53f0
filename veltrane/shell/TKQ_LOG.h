#pragma once
// The log viewer "系统日志管理": the days of VOR.LOG in a list, the record lines of the chosen day
// in a grid (browse mode), and the deletion of a day with all earlier days (clean-up mode; today's
// day cannot be deleted).

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QGroupBox;
namespace session {
struct Session;
}

namespace veltrane {

class TKQ_LOG : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4460;

  /// The load: reads the days of the log and shows the first one, when there is one.
  explicit TKQ_LOG(const session::Session& state, QWidget* parent = nullptr);

  /// True when the log holds at least one day; the menu shows the window only then.
  bool hasDays() const;

  void Init_LogGrid();
  /// A click on a day in List1 (browse: show it; clean-up: delete up to it).
  void dayClicked();
  /// A choice in Option1: 0 浏览, 1 清理.
  void optionClicked(int index);

  QRadioButton* option(int index) const { return mOption[index]; }
  QListWidget* days() const { return mList1; }
  QTableWidget* grid() const { return mGrid; }
  QLabel* countLabel() const { return mLabel2; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fillDays();
  void showDay(const QString& date);
  void cleanUpTo(const QString& date);
  const session::Session& mState;
  QRadioButton* mOption[2] = {};
  QGroupBox* mFrame2;
  QGroupBox* mFrame3;
  QLabel* mLabel1;
  QLabel* mLabel2;
  QLabel* mLabel3;
  QListWidget* mList1;
  QTableWidget* mGrid;
  QPushButton* mCommand[2] = {};
};

}  // namespace veltrane
