#pragma once
// The application record of the new-registration screen and the case commands of its review and
// coordinate pages: the procedures that move a row between the table and the boxes (Put_Rec,
// Show_Rec, Clear_Text) and check it (Check01, Check02, qianfa_OK) (the screen stores its draft), the
// submission-file reader (Readfile), the review page's commands (Command1: the print commands, the
// licence number and the completion), "计 算", and the input rules of the review boxes. The rules
// themselves live in the case kits (caselogic/, casescreen/) and newreg/; this class puts them on the screen's boxes,
// selects the tab and the box of a failed check and shows the messages.

#include "common/core/db/Record.h"
#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/casescreen/ApprovalBlock.h"
#include "veltrane/registration/newreg/ApplicationRecord.h"

#include <QObject>
#include <QString>
#include <functional>

namespace forms {
class RegScreen;
}

namespace registration {

struct RegisterControls;

class RegisterRecord : public QObject {
  Q_OBJECT
 public:
  /// screen: the new-registration screen whose boxes these are; print: its print commands of the
  /// review page (打印责任书 0, 打印许可证 2), called after the print texts are filled.
  RegisterRecord(forms::RegScreen& screen, RegisterControls& controls, std::function<void(int)> print);

  ApplicationRecord& application() { return mRecord; }

  /// The boxes as a draft of the row, with the screen's 项目类型 (not stored here).
  casestore::CaseDraft Put_Rec();
  /// Shows a row in the boxes.
  void Show_Rec(const db::Record& row);
  /// Empties the boxes for a new application.
  void Clear_Text();
  /// The checks before a save; false has said why and focused the box.
  bool Check01();
  /// The required fields of a completion; false has said why and focused the box.
  bool Check02();
  /// The sign-off a licence number needs; false has said why.
  bool qianfa_OK();
  /// Shows the acceptance date a new case took in its draft.
  void showAcceptance(const casestore::CaseDraft& draft);
  /// A review-page box changed while edits are tracked (see ApprovalBlock::SPdata_Change).
  bool SPdata_Change(int index) { return mApproval.SPdata_Change(index); }
  /// The review page's locked copies of page-1 values.
  void fillReviewCopies();
  /// Fills the print texts, the licence number and the print case from the review page, as the print
  /// commands hand them to the print dialog.
  void fillPrintTexts();

  /// Reads a submission file into a new application and lists it. False when nothing was added.
  bool Readfile(const QString& path);
  /// The review page's buttons: 0 打印责任书, 1 配许可证号, 2 打印许可证, 3 办理完成.
  void Command1_Click(int index);
  /// "计 算": area, use fee and depth range from the coordinates.
  void CALCOM_Click();

 private:
  RecordContext context() const;
  bool showOutcome(const CheckOutcome& outcome);
  void allocateLicence();
  void completeCase();

  forms::RegScreen& mScreen;
  RegisterControls& mControls;
  std::function<void(int)> mPrint;
  ApplicationRecord mRecord;
  ApprovalBlock mApproval;
};

}  // namespace registration
