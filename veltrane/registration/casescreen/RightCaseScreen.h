#pragma once
// The base of the case screens that work on a registered right named by the application's former
// licence (change, extension): the pieces of their commands that are the same on each of them. A
// screen names its boxes (caseBoxes) and its lookup (Find_XKZ); storing, 调库, the withdrawal, the
// print texts, the licence number and the completion's frame steps are done here.

#include "forms/cases/CompletionRunner.h"
#include "forms/cases/SubmitReader.h"
#include "forms/frame/RegScreen.h"
#include "veltrane/registration/caselogic/OpenedRights.h"
#include "veltrane/registration/casescreen/ApprovalBlock.h"
#include "veltrane/registration/casescreen/CaseRecord.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <array>
#include <functional>
#include <memory>

namespace forms {
class DistrictPicker;
struct AreaPageControls;
}  // namespace forms

namespace registration {

struct RewriteCaseKind;

class RightCaseScreen : public forms::RegScreen {
  Q_OBJECT
 public:
  using forms::RegScreen::RegScreen;
  ~RightCaseScreen() override;

  /// Find_XKZ: looks the licence up and takes its 项目档案号; with fill the right is copied into the
  /// form. False when nothing was found (or the clerk declined).
  virtual bool Find_XKZ(const QString& number, bool fill) = 0;
  /// qianfa_OK before a licence number; false has said why.
  virtual bool qianfa_OK() = 0;

 protected:
  // The hooks that are the same on every screen of a registered right.
  bool canReadFiles() const override { return true; }
  /// The mine name box.
  QString statusName() const override;
  /// The read-only viewer that 调库 opened closes with the screen.
  void unloadScreen() override;
  /// Notes where the shown case's right stands (OpenedRights).
  void caseShown() override;
  /// 撤单 of the shown case (withdrawShown).
  void deleteCase() override { withdrawShown(); }
  /// 打印 (printShown).
  void printCase() override { printShown(); }

  /// The boxes the shared commands read.
  struct CaseBoxes {
    QWidget* formerLicence = nullptr;                  // 原许可证号
    QWidget* mineName = nullptr;                       // 矿山名称
    const std::array<QWidget*, 23>* SPdata = nullptr;  // the approval page (6 受理日期, 7 许可证号)
    QString caseName;                                  // "变更", "延续" (the withdrawal's log line)
    bool pricesWithCase = true;                        // a withdrawal offers to remove the price rows
  };
  virtual CaseBoxes caseBoxes() const = 0;

  /// The approval page's block over the screen's SPdata boxes; an edit of one of them counts as an edit
  /// of the record (pendingEdit) when the block accepts it (SPdata_Change) while the frame tracks edits.
  void attachApproval(const std::array<QWidget*, 23>& SPdata);

  /// The context of the screen's record.
  RecordContext recordContext() const;
  /// An edit of a box marks the record modified in pending mode, and in a query list where the
  /// configuration lets edits count there (editsCountInSelection).
  void pendingEdit();
  /// The wiring the case screens share: the district tree's choice counts as an edit in pending mode,
  /// the approval page's buttons run click(index), and the fee buttons open their screens on the
  /// licence that feeLicence gives at the click.
  /// The coordinates page's reactions: a coordinate edit counts in pending mode, and 计 算 fills the
  /// boxes 开采深度起, 开采深度止, 矿区面积 and 采矿权使用费 (in that order) from the grid's rows.
  void connectAreaPage(const forms::AreaPageControls& area, const std::array<QWidget*, 4>& boxes);
  void connectCaseControls(forms::DistrictPicker* tree, const std::array<QPushButton*, 4>& command1,
                           const std::function<void(int)>& click, const std::array<QPushButton*, 2>& fees,
                           const std::function<QString()>& feeLicence);
  /// The approval page's buttons of later work are offered once their windows exist.
  void offerLaterCommands(const std::array<QPushButton*, 4>& command1, const std::array<QPushButton*, 2>& fees);

  /// Save_Data: the trimmed former licence must name the right ("[原许可证号]在登记库内不存在!"); a
  /// new application gets today as its acceptance date; the row is stored whole or not at all (the
  /// refusal shown, the edits kept). serial becomes the stored row's 申请序号.
  bool storeCase(qint32& serial, casestore::CaseDraft draft);
  /// After a submission file was read: the new case listed and shown, and the use-fee reminder.
  bool caseFileRead(const forms::SubmitOutcome& read);
  /// 调库: the licence picker when the former licence is empty, the lookup with filling, and the right
  /// opened in the read-only viewer under the licence viewerLicence gives.
  void fetchRight(const std::function<QString(const QString&)>& viewerLicence);
  /// 撤单 of the shown case, with its price rows on request and the log line.
  void withdrawShown();
  /// The former licence must name a registered right ("原许可证号…在登记库中不存在!"; a right opened
  /// registered that another clerk has ended since: handled meanwhile).
  bool formerRightFound();
  /// The right of the former licence box as the clerk opened the case (none noted: source None).
  rightlookup::RightRow openedRight() const;
  /// The clerk answered the split question with 是: the case acts on the archived right found.
  void chooseSplit(const QString& number, const FoundRight& archived);
  /// 打印: the right must exist and the edits be saved, then the print dialog on its first page.
  void printShown();
  /// The print texts and the print case (the new licence, the case's 申请序号 and table).
  void fillPrintTexts();
  /// 配许可证号: the application saved with whatever the boxes hold, then the number chosen stored with
  /// it through the licence writer (a proposal another clerk took meanwhile moves on to the next free
  /// serial); a save that fails leaves the edits unsaved and the former number in place.
  void allocateLicence();
  /// 办理完成 of a kind after the screen's checks, on the mine name, the former licence and the new
  /// licence number of the case's boxes; true when completed, the list then rebuilt and the first page
  /// shown.
  bool completeRightCase(const RewriteCaseKind& kind);

  std::unique_ptr<ApprovalBlock> mApproval;

 private:
  /// The licence number in the former licence box, trimmed.
  QString formerLicence() const;
  OpenedRights mOpened;
};

/// The open screen of a kind in an MDI area; nullptr when none is open.
template <class Screen>
Screen* findCaseScreen(const QMdiArea* area) {
  if (!area) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* screen = qobject_cast<Screen*>(sub->widget())) return screen;
  return nullptr;
}

}  // namespace registration
