#pragma once
// The cancellation screen Finish (table 采矿注销登记): applications to cancel a registered mining
// licence, on two pages (第一页, 审批表) in the registration-screen frame. 调库 fills the application
// from the registered right and opens the right beside in the new-registration screen's read-only
// viewer; 办理完成 archives the right and removes it from register and map.

#include "forms/frame/RegScreen.h"
#include "veltrane/registration/caselogic/OpenedRights.h"
#include "veltrane/registration/finish/FinishPages.h"

#include <memory>

class QMdiArea;

namespace registration {

class ApprovalBlock;
class FinishRecord;
struct CheckOutcome;

class Finish : public forms::RegScreen {
  Q_OBJECT
 public:
  explicit Finish(forms::RegShell& shell, QWidget* parent = nullptr);
  ~Finish() override;

  /// The frame's configuration of this screen.
  static forms::RegScreenConfig configuration();

  FinishControls& controls() { return mControls; }
  FinishRecord& record() { return *mRecord; }

  /// Find_XKZ: looks the licence text up among the registered rights; sets the current case's 申请序号
  /// (-1 when none) and the record's archive number; with fill the right's values go into the boxes.
  /// False when none is registered.
  bool Find_XKZ(const QString& licence, bool fill);
  /// 调库 (Command3): the licence picker when the licence box is empty, then Find_XKZ with filling and
  /// the right opened in the read-only viewer; a message when the licence is not registered.
  void Command3_Click();
  /// The approval page's buttons: 0 打印责任书, 3 办理完成 (1 and 2 are hidden and do nothing).
  void Command1_Click(int index);
  /// Check02 before a completion; false has said why and focused the box.
  bool Check02();

 protected:
  void loadScreen(bool selection) override;
  void Show_Rec(const db::Record& row) override;
  void caseShown() override;
  void Clear_Text() override;
  bool Check01() override;
  bool Save_Data(qint32& serial) override;
  bool Readfile(const QString& path) override;
  bool canReadFiles() const override { return true; }
  QString statusName() const override;
  void pageShown(const QString& key) override;
  void selectionModeChanged(bool selection) override;
  void unloadScreen() override;
  void deleteCase() override;
  void showOnMap() override;
  void printCase() override;

 private:
  void connectEdits();
  bool showOutcome(const CheckOutcome& outcome);
  bool licenceRegistered();
  /// The licence to cancel as the box holds it, trimmed.
  QString licenceToCancel() const;
  void fillPrintTexts();
  void completeCase();

  FinishControls mControls;
  std::unique_ptr<FinishRecord> mRecord;
  std::unique_ptr<ApprovalBlock> mApproval;
  OpenedRights mOpened;
};

/// The open cancellation screen of an MDI area; nullptr when none is open.
Finish* findFinish(const QMdiArea* area);

}  // namespace registration
