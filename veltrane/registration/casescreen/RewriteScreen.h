#pragma once
// The screen of the cases whose completion archives their registered right and rewrites it under a new
// 申请序号 (extension 采矿延续登记, change 采矿变更登记), driven by the kind's table (RewriteScreenKind):
// its pages in the registration-screen frame, 调库 fetching the registered right into the form and
// opening it beside in the new-registration screen's read-only viewer, the checks, the approval page's
// buttons and 办理完成.

#include "veltrane/registration/casescreen/RewriteControls.h"
#include "veltrane/registration/casescreen/RightCaseScreen.h"

#include <memory>
#include <vector>

class QMdiArea;

namespace registration {

class RewriteRecord;
struct CheckOutcome;
struct RewriteScreenKind;
struct RewriteTexts;

class RewriteScreen : public RightCaseScreen {
  Q_OBJECT
 public:
  /// The screen of the kind (which outlives it).
  RewriteScreen(forms::RegShell& shell, const RewriteScreenKind& kind, QWidget* parent = nullptr);
  ~RewriteScreen() override;

  /// The frame's configuration of a kind's screen.
  static forms::RegScreenConfig configuration(const RewriteScreenKind& kind);

  const RewriteScreenKind& kind() const { return mKind; }
  RewriteControls& controls() { return mControls; }
  RewriteRecord& record() { return *mRecord; }

  /// Find_XKZ: looks the licence up (registered; for a kind with splits, else archived) and takes its
  /// 项目档案号; with fill the right is copied into the form, after the split question for a
  /// 13-character number found only in the archive. False when nothing was found or the split was
  /// declined.
  bool Find_XKZ(const QString& number, bool fill) override;
  /// 调库 (Command3): fetchRight on the former licence, opened in the viewer as the kind says.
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
  void fillLists();
  RewriteTexts texts() const;
  bool showOutcome(const CheckOutcome& outcome);
  /// Edits not saved: the message said, true.
  bool unsavedRefused(const QString& text);
  void completeCase();
  void centreOnRight();

  const RewriteScreenKind& mKind;
  std::vector<QString> mTabKeys;  // the tab of a check's failure (index 0 unused)
  RewriteControls mControls;
  std::unique_ptr<RewriteRecord> mRecord;
};

/// The open rewrite screen of the kind in an MDI area; nullptr when none is open.
RewriteScreen* findRewriteScreen(const QMdiArea* area, const RewriteScreenKind& kind);

}  // namespace registration
