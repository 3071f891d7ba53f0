#pragma once
// The licence picker "项目选择": lists the registered licences with their mine names (or, for a right
// being split by a change, the archived ones), narrows the list as a number is typed, and leaves the
// chosen number in the caller's current-licence text (RegState::curXkzh). Reads only.

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace forms {
class RegShell;
}  // namespace forms
namespace db {
class Connection;
}

namespace registration {

class ID_SELECT : public QDialog {
  Q_OBJECT
 public:
  /// curXkzh is the caller's current licence: every button empties it, 确 认 sets it to the chosen number
  /// (followed by "(分立)" for an archived licence of a split right); closing the window by its close
  /// box leaves it as it was. curOperation is the open operation ("变更" offers the split-right box).
  /// showHelp opens a help context (may be empty).
  ID_SELECT(db::Connection& connection, QString& curXkzh, const QString& curOperation,
            std::function<void(QWidget*, int)> showHelp = {}, QWidget* parent = nullptr);

  static constexpr int kHelpContext = 4230;

  void Fill_ID_List();
  void Fill_ID_List_Archive();
  /// True when the number exists (in the archive while 分立矿权 is ticked, else as a registered right).
  bool ID_Exist(const QString& number);

  QLineEdit* Text1() const { return mText1; }
  QCheckBox* Check1() const { return mCheck1; }
  QListWidget* LISTVIEW1() const { return mList; }
  QPushButton* Command1(int index) const { return mCommand1[index]; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build();
  void fill(bool archive);
  void textChanged();
  void lineClicked(int row);
  void confirm();

  db::Connection& mConnection;
  QString& mCurXkzh;
  std::function<void(QWidget*, int)> mShowHelp;
  QStringList mLines;
  bool mSelecting = false;
  QGroupBox* mFrame = nullptr;
  QLabel* mNumberLabel = nullptr;
  QLineEdit* mText1 = nullptr;
  QCheckBox* mCheck1 = nullptr;
  QLabel* mHeading = nullptr;
  QListWidget* mList = nullptr;
  QPushButton* mCommand1[3] = {};
};

/// 调库 with an empty licence box: the licence picker ID_SELECT, modal. The number chosen, "" when
/// the picker was cancelled.
QString pickLicence(forms::RegShell& shell, QWidget* parent);

}  // namespace registration
