#pragma once
// The change screen update (table 采矿变更登记): applications to change a registered mining right, on
// three pages (第一页, 矿区范围, 审批表) in the registration-screen frame. 调库 fetches the registered
// right (a split right from the archive) into the form and opens it beside in the new-registration
// screen's read-only viewer.

#include "veltrane/registration/casescreen/RightCaseScreen.h"
#include "veltrane/registration/update/UpdatePages.h"

#include <memory>

class QMdiArea;

namespace registration {

class ChangeRecord;
struct CheckOutcome;
struct BoxRef;
struct FoundRight;

class UpdateScreen : public RightCaseScreen {
  Q_OBJECT
 public:
  explicit UpdateScreen(forms::RegShell& shell, QWidget* parent = nullptr);
  ~UpdateScreen() override;

  /// The frame's configuration of this screen.
  static forms::RegScreenConfig configuration();

  UpdateControls& controls() { return mControls; }
  ChangeRecord& record() { return *mRecord; }

  /// Find_XKZ: looks the licence up (registered, else archived) and takes its 项目档案号; with fill
  /// the right is copied into the form, after the split question for a 13-character number found only
  /// in the archive. False when nothing was found or the split was declined.
  bool Find_XKZ(const QString& number, bool fill) override;
  /// 调库 (Command3): fetchRight on the former licence, opened in the viewer by its first 13 characters.
  void Command3_Click();
  /// The approval page's buttons: 0 打印责任书, 1 配许可证号, 2 打印许可证, 3 办理完成.
  void Command1_Click(int index);
  /// Check02 before a completion; false has said why and focused the box.
  bool Check02();
  /// qianfa_OK before a licence number; false has said why.
  bool qianfa_OK() override;

 protected:
  void loadScreen(bool selection) override;
  void Show_Rec(const db::Record& row) override;
  void Clear_Text() override;
  bool Check01() override;
  bool Save_Data(qint32& serial) override;
  bool Readfile(const QString& path) override;
  void pageShown(const QString& key) override;
  void newApplicationChosen() override;
  void selectionModeChanged(bool selection) override;
  void showOnMap() override;
  void checkArea() override;
  CaseBoxes caseBoxes() const override;

 private:
  void connectEdits();
  bool showOutcome(const CheckOutcome& outcome);
  void completeCase();

  UpdateControls mControls;
  std::unique_ptr<ChangeRecord> mRecord;
};

}  // namespace registration
