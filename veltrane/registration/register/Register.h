#pragma once
// The new-registration screen Register (table 采矿申请登记): applications for a new mining right, from
// entry to completion, on four pages (第一页, 第二页, 矿区范围, 审批表) in the registration-screen frame.
// It also serves the licence query (selection mode, the rows of one licence, editable) and the case
// screens (browse mode, caption "Veltrane项目浏览", a read-only viewer of a registered right).
//
// Open it with showRegister() (OpenRegister.h).

#include "forms/frame/RegScreen.h"
#include "veltrane/registration/newreg/RegisterBoxes.h"
#include "veltrane/registration/register/RegisterPages.h"

#include <QPointer>
#include <memory>

namespace registration {

class RegisterRecord;

class Register : public forms::RegScreen {
  Q_OBJECT
 public:
  explicit Register(forms::RegShell& shell, QWidget* parent = nullptr);
  ~Register() override;

  /// The frame's configuration of this screen.
  static forms::RegScreenConfig configuration();

  RegisterControls& controls() { return mControls; }
  /// The boxes of the application record, as the record, check and completion procedures take them.
  const RegisterBoxes& boxes() const { return mControls; }
  RegisterRecord& record() { return *mRecord; }

  /// The review page's locked copies of page-1 values (采矿权人, 地址, 矿山名称, 生产规模 and its unit,
  /// 矿区面积, 开采深度, 开采方式, 开采矿种, 经济类型), without counting as an edit.
  void copyToReview();

  /// Command_JKSJ: 0 价款 (price payments), 1 收据 (receipts) for the licence shown.
  void Command_JKSJ_Click(int index);
  /// A choice in the coded list Combo1[index]: fills the box the list feeds; 采矿权取得方式 (6) opens or
  /// closes the exploration-licence and price boxes and refills them from the stored row.
  void Combo1_Click(int index);
  /// The screen whose 调库 opened this window as its viewer: it comes back to the front when the
  /// viewer closes. nullptr when it closes itself.
  void setOpener(QWidget* screen) { mOpener = screen; }

 protected:
  void loadScreen(bool selection) override;
  void Show_Rec(const db::Record& row) override;
  void Clear_Text() override;
  bool Check01() override;
  bool Save_Data(qint32& serial) override;
  bool Readfile(const QString& path) override;
  bool canReadFiles() const override { return true; }
  QString statusName() const override;
  void pageShown(const QString& key) override;
  void newApplicationChosen() override;
  void selectionModeChanged(bool selection) override;
  void browseModeEntered() override;
  void unloadScreen() override;
  void deleteCase() override;
  void showOnMap() override;
  void checkArea() override;
  void printCase() override;

 private:
  void connectEdits();
  void Command3_Click();

  RegisterControls mControls;
  std::unique_ptr<RegisterRecord> mRecord;
  QPointer<QWidget> mOpener;
};

}  // namespace registration
