#pragma once
// The licence expiry check "期限检查": lists the expired licences and those expiring by the check
// date, prints both lists, and writes and prints the expiry notice of a listed licence. The scan
// reads one row at a time and lets pending events run after each, so 停 止 can end it.

#include "veltrane/documents/ExpiryScan.h"

#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace db {
class Connection;
}

namespace documents {

class LayoutSession;
class PrintDesk;

/// What the window reads of the session: the look-ahead days and the issuing authority.
struct ExpirySettings {
  QString aheadDays;  // look-ahead days of the default check date
  QString unitCode;   // six-digit code, a blank, the authority's name
};

class CHECK_DATE : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4180;

  CHECK_DATE(db::Connection& registry, PrintDesk& desk, ExpirySettings settings, QWidget* parent = nullptr);
  ~CHECK_DATE() override;

  QLineEdit* Text1() const { return mCheckDate; }
  QTreeWidget* ListView1() const { return mExpiring; }
  QTreeWidget* ListView2() const { return mExpired; }
  QLabel* Label2() const { return mCounts; }
  QPushButton* Command1(int index) const { return mButtons[size_t(index)]; }
  bool running() const { return mRunning; }

  /// 开 始 / 停 止, 清单打印, 到期通知, 返 回.
  void Command1_Click(int index);
  /// Check01: scans into the list; 0 at once when no scan runs.
  int Check01(const QDate& checkDate, QTreeWidget* list, ExpiryMode mode);
  /// A click on a list: ignored while a scan runs; otherwise chooses the list for the notice.
  void listClicked(QTreeWidget* list);
  /// Prints a list as its own job; false when nothing was printed.
  bool Out_ListView_To_Print(QTreeWidget* list, const QString& title);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTreeWidget* makeList(const QString& tooltip, const QString& firstHeader);
  void startScan();
  void stopScan();
  void finishScan();
  void printLists();
  void expiryNotice();
  void layoutControls();

  db::Connection& mRegistry;
  std::unique_ptr<LayoutSession> mPrinting;
  ExpirySettings mSettings;
  bool mRunning = false;
  bool mScanned = false;  // the scan of the first activation ran
  int mChosenList = 0;    // 0 none, 1 expiring, 2 expired
  QLabel* mTitle = nullptr;
  QLabel* mDateCaption = nullptr;
  QLineEdit* mCheckDate = nullptr;
  QWidget* mFrame = nullptr;
  QWidget* mButtonFrame = nullptr;
  QTreeWidget* mExpired = nullptr;
  QTreeWidget* mExpiring = nullptr;
  QLabel* mCounts = nullptr;
  QProgressBar* mProgress = nullptr;
  std::array<QPushButton*, 4> mButtons{};
};

/// The expiry check shown modally (menu and start-up).
void showExpiryCheck(db::Connection& registry, PrintDesk& desk, const ExpirySettings& settings, QWidget* parent);

}  // namespace documents
