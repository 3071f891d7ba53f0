#pragma once
// The extension screen extent (table 采矿延续登记): applications to extend the validity of a
// registered mining right, on two pages (第一页, 审批表) in the registration-screen frame. 调库 fetches
// the registered right into the form and opens it beside in the new-registration screen's read-only
// viewer; 办理完成 archives the right and rewrites it under a new 申请序号 with the new validity.

#include "veltrane/registration/casescreen/RightCaseScreen.h"
#include "veltrane/registration/extent/ExtentPages.h"

#include <memory>

class QMdiArea;

namespace registration {

class ExtensionRecord;
struct CheckOutcome;

class ExtentScreen : public RightCaseScreen {
  Q_OBJECT
 public:
  explicit ExtentScreen(forms::RegShell& shell, QWidget* parent = nullptr);
  ~ExtentScreen() override;

  /// The frame's configuration of this screen.
  static forms::RegScreenConfig configuration();

  ExtentControls& controls() { return mControls; }
  ExtensionRecord& record() { return *mRecord; }

  /// Find_XKZ: looks the licence up among the registered rights (as given, never the archive) and
  /// takes its 项目档案号 (empty when none); with fill the right is copied into the form.
  bool Find_XKZ(const QString& number, bool fill) override;
  /// 调库 (Command3): fetchRight on the former licence.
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
  void selectionModeChanged(bool selection) override;
  void showOnMap() override;
  CaseBoxes caseBoxes() const override;

 private:
  void connectEdits();
  bool showOutcome(const CheckOutcome& outcome);
  void completeCase();

  ExtentControls mControls;
  std::unique_ptr<ExtensionRecord> mRecord;
};

}  // namespace registration
