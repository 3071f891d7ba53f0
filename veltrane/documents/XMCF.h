#pragma once
// The penalty window "采矿权处罚管理": browses the recorded penalties (项目处罚), records a new one for
// a registered licence, deletes one, writes and prints the penalty decision, and after a penalty of
// type 6 offers to revoke the licence.

#include "veltrane/documents/PenaltyStore.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace forms {
struct MapContext;
}  // namespace forms

namespace documents {

class PrintDesk;

/// What the window works with besides the registration database.
struct PenaltyServices {
  PrintDesk* desk = nullptr;
  forms::MapContext* map = nullptr;              // the map library a revocation writes
  std::function<QString(QWidget*)> pickLicence;  // ID_SELECT: the chosen licence, "" on cancel
};

class XMCF : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4170;
  /// Box indices: licence, date, reason, amount, mine, holder, representative, address (hidden).
  enum Box { Licence = 0, Date = 1, Reason = 2, Amount = 3, Mine = 4, Holder = 5, Representative = 6, Address = 7 };

  XMCF(db::Connection& registry, PenaltyServices services, QWidget* parent = nullptr);

  QListWidget* List1() const { return mList; }
  QLineEdit* Text1(int index) const { return mBoxes[size_t(index)]; }
  QPlainTextEdit* reasonBox() const { return mReason; }
  QComboBox* Combo1() const { return mType; }
  QPushButton* Command1(int index) const { return mButtons[size_t(index)]; }
  qint32 licenceSerial() const { return mLicenceSerial; }

  /// 新 加, 帮 助, 删 除, << 入库, 返 回, 调库.., 处罚通知.
  void Command1_Click(int index);
  void List1_Click();
  /// Enter in the licence box: the register's details of the typed licence.
  void licenceEntered();

 private:
  void buildControls();
  void fillList();
  void showLicence(const LicenceInfo& info);
  /// The register's details of the licence; a failed read is shown and gives none.
  LicenceInfo readLicence(const QString& licence);
  void clearBoxes();
  void enterMode();
  void newPenalty();
  void fetchLicence();
  void savePenaltyClicked();
  void deleteClicked();
  void decision();
  QString boxText(int index) const;

  db::Connection& mRegistry;
  PenaltyServices mServices;
  qint32 mSerial = 0;         // 序号 of the penalty shown
  qint32 mLicenceSerial = 0;  // 申请序号 of the licence loaded, 0 when none
  QString mArchiveNo;
  QListWidget* mList = nullptr;
  std::array<QLineEdit*, 8> mBoxes{};
  QPlainTextEdit* mReason = nullptr;
  QComboBox* mType = nullptr;
  std::array<QPushButton*, 7> mButtons{};
};

}  // namespace documents
