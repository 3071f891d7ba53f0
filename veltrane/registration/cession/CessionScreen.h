#pragma once
// The transfer screen Cession (table 采矿转让登记): applications to transfer a registered mining right
// from its holder to a transferee, on four pages (第一页, 第二页, 矿区范围, 审批表) in the registration-
// screen frame. 调库 fetches the transferring right (registered or archived) into the transferor's side
// and opens it in the new-registration screen's read-only viewer; the coordinates page shows the
// right's area read-only.

#include "veltrane/registration/casescreen/RightCaseScreen.h"
#include "veltrane/registration/cession/CessionPages.h"

#include "veltrane/printing/documents/DocumentCase.h"

#include <functional>
#include <memory>
#include <optional>

class QMdiArea;
namespace documents {
class PrintDesk;
}

namespace registration {

class CessionRecord;
struct CheckOutcome;

class CessionScreen : public RightCaseScreen {
  Q_OBJECT
 public:
  /// printDesk gives the program's print desk, on which the letter is printed in the preview; when it
  /// is empty the letter button is shown disabled.
  explicit CessionScreen(forms::RegShell& shell, std::function<documents::PrintDesk*()> printDesk = {},
                         QWidget* parent = nullptr);
  ~CessionScreen() override;

  /// The frame's configuration of this screen.
  static forms::RegScreenConfig configuration();

  CessionControls& controls() { return mControls; }
  CessionRecord& record() { return *mRecord; }

  /// Find_XKZ: looks the licence up among the registered rights, then in the archive (a number longer
  /// than 13 characters in the archive only, by its first 13), and takes its 项目档案号 ("" when none);
  /// with fill the transferor's side is copied into the form.
  bool Find_XKZ(const QString& number, bool fill) override;
  /// The transfer allocates no licence number: nothing to check.
  bool qianfa_OK() override { return true; }
  /// Command3[0] ">>" drops the district tree above 地理位置; Command3[1] 调库 fetches the right.
  void Command3_Click(int index);
  /// Get_XZQ_Name: the code followed by a blank and the district's name; the code alone when the
  /// district is unknown or cannot be read.
  QString Get_XZQ_Name(qint32 code);
  /// The approval page's buttons: 0 编辑批复, 1 打印批复, 2 打印责任书, 3 办理完成.
  void Command1_Click(int index);
  /// Check02: warns of a fee box that is neither blank nor a number; false when one was found.
  bool Check02();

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
  void printCase() override;
  CaseBoxes caseBoxes() const override;

 private:
  void connectEdits();
  bool showOutcome(const CheckOutcome& outcome);
  void printApprovalTable();
  void editLetter();
  void printLetter();
  void completeCase();

  CessionControls mControls;
  std::unique_ptr<CessionRecord> mRecord;
  std::function<documents::PrintDesk*()> mPrintDesk;
  /// The approval letter as the editor last returned it on this screen, with its case: 打印批复 of
  /// that case prints it (saved or not); choosing an application in the list drops it.
  struct EditedLetter {
    qint32 sqxh = 0;
    documents::DocumentTexts texts;
  };
  std::optional<EditedLetter> mLetter;
};

}  // namespace registration
