#pragma once
// The dial-up dialog `Set_Dial` ("拨号连接"): the phonebook's entries, user name and password, 开始连接,
// 挂断连接 and 返 回; a 500 ms timer follows the dial, animates the four pictures and closes the
// dialog once connected. The connection outlives the dialog (its handle stays in RemoteLink).

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
namespace session {
struct RemoteLink;
}

namespace serverlink {

class Set_Dial : public QDialog {
  Q_OBJECT
 public:
  explicit Set_Dial(session::RemoteLink& link, QWidget* parent = nullptr);
  ~Set_Dial() override;

  QComboBox* Combo1() const { return mEntries; }
  QLineEdit* Text1(int index) const { return index == 1 ? mUser : mPassword; }
  QPushButton* Command1() const { return mDial; }
  QPushButton* Command2() const { return mHangUp; }
  QLabel* Label2() const { return mStatus; }
  QTimer* Timer1() const { return mTimer; }
  int shownPicture() const { return mShown; }

  /// EnumRASEntries: the entries of the phonebook, the first selected; false (after its message)
  /// when the phonebook cannot be listed.
  bool EnumRASEntries();
  /// One tick of the status timer.
  void tick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startDial();
  void hangUp();
  void stopAnimation();
  void showPicture(int index);

  session::RemoteLink& mLink;
  QComboBox* mEntries = nullptr;
  QLineEdit* mUser = nullptr;
  QLineEdit* mPassword = nullptr;
  QPushButton* mDial = nullptr;
  QPushButton* mHangUp = nullptr;
  QLabel* mStatus = nullptr;
  QLabel* mPictures[4] = {};
  QTimer* mTimer = nullptr;
  int mFrame = 0;
  int mShown = 0;
};

}  // namespace serverlink
