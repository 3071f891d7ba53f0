#pragma once
// The tool's main window "Veridane工具-采矿权": an MDI window with the toolbar of the tool's work
// areas (数据核对, 数据检查, 数据上报 with its drop-down, 退出, 帮助) and the status bar of four panels
// (发证机关, 用户名称, 数据库名称, 当前日期), hidden until the login has succeeded. Closing it closes
// the connections. The list windows and the report dialogs arrive with their own areas: until they
// are registered (setWorkArea) their buttons and items stay disabled.

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QToolBar;

namespace veridane {

struct VeridaneState;

class DCMain : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 1001;

  explicit DCMain(VeridaneState& state, QWidget* parent = nullptr);
  /// The list windows still open go first, while the window they report their closing to is whole.
  ~DCMain() override;

  /// The toolbar buttons by key (CHECK, DCTEST, DOUT, EXIT, help) and the drop-down items of 数据上报
  /// (DISK, REPORT, REPORT2, GATHER).
  QAction* action(const QString& key) const;
  QLabel* panel(int index) const { return mPanels[index]; }
  QMdiArea* mdiArea() const { return mMdiArea; }

  /// Makes the status bar visible with the authority, the user, the data source and today's date.
  void showStatusPanels();
  /// Hides or shows the toolbar and the status bar together (a list window is open, or closed).
  void showBars(bool visible);

  /// Binds a button or item to the work it opens and enables it.
  void setWorkArea(const QString& key, const std::function<void()>& open);

  /// The background picture for a screen width in pixels: 3 above 1200, 2 above 1000, 1 above 700,
  /// else 0.
  static int backgroundPictureIndex(int screenWidth);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildToolbar();
  void click(const QString& key);
  VeridaneState& mState;
  QMdiArea* mMdiArea;
  QToolBar* mToolbar = nullptr;
  QLabel* mPanels[4] = {};
  QHash<QString, QAction*> mActions;
  QHash<QString, std::function<void()>> mWork;
  QPixmap mBackground;
  bool mClosed = false;
};

}  // namespace veridane
