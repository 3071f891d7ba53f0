#pragma once
// The licence query (F9): takes a licence number, typed or chosen in the licence picker, and opens the
// new-registration screen on that registered right. Modeless; it closes itself after handing over.

#include <QDialog>
#include <QMargins>
#include <QRect>
#include <functional>

class QLineEdit;
class QPushButton;
namespace db {
class Connection;
}

namespace registration {

class XKZ_Query : public QDialog {
  Q_OBJECT
 public:
  struct Hooks {
    /// Opens Register on the rows of a licence number (the trimmed number as typed): the
    /// hand-over through RegState::querySelection and the showing of the screen.
    std::function<void(const QString& licence)> openRegister;
    /// The licence picker: left to ID_SELECT over the same connection when empty.
    std::function<void(QWidget* parent)> pickLicence;
    std::function<void(QWidget*, int)> showHelp;
  };

  /// curXkzh and curOperation are the shared RegState texts (for the picker).
  XKZ_Query(db::Connection& connection, QString& curXkzh, const QString& curOperation, Hooks hooks,
            QWidget* parent = nullptr);

  static constexpr int kHelpContext = 4230;

  /// XKZ_Query.XKZ_Exist: true when a registered right (项目类型 > 1000) has exactly this number.
  bool XKZ_Exist(const QString& number);

  /// Places the window, with its frame, in the bottom right corner of an area (the main window's
  /// client area), in global coordinates. A frame that the window manager adds later is allowed for
  /// when it arrives.
  void placeInCorner(const QRect& clientArea);

  QLineEdit* Text1() const { return mText1; }
  QPushButton* Command1(int index) const { return mCommand1[index]; }

 protected:
  void moveEvent(QMoveEvent* event) override;

 private:
  void confirm();
  void placeWithFrame();

  db::Connection& mConnection;
  QString& mCurXkzh;
  const QString& mCurOperation;
  Hooks mHooks;
  QLineEdit* mText1 = nullptr;
  QPushButton* mCommand1[2] = {};
  QRect mCorner;
  QMargins mPlacedFrame;
};

}  // namespace registration
