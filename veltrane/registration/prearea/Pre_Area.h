#pragma once
// The delineation screen Pre_Area (table 划定矿区范围): applications for the delineation of a mining
// area, on three pages (第一页, 矿区范围, 审批表) in the registration-screen frame. 调库 links a
// registered licence and its archive number; 办理完成 checks the area for overlaps, completes the case
// (1010) and draws its figure into the layer 划定矿区范围; 打印 opens the print choice.

#include "common/core/db/ReadResults.h"
#include "forms/frame/RegScreen.h"
#include "veltrane/registration/prearea/PreAreaPages.h"

#include <memory>
#include <optional>

class QMdiArea;
namespace db {
class Connection;
}

namespace registration {

class PreAreaRecord;
struct CheckOutcome;

class Pre_Area : public forms::RegScreen {
  Q_OBJECT
 public:
  explicit Pre_Area(forms::RegShell& shell, QWidget* parent = nullptr);
  ~Pre_Area() override;

  /// The frame's configuration of this screen.
  static forms::RegScreenConfig configuration();

  PreAreaControls& controls() { return mControls; }
  PreAreaRecord& record() { return *mRecord; }

  /// The 项目档案号 of a licence: its row in 采矿申请登记, else the row of its first 13 characters in
  /// 项目档案 (a split right "…(分立)"). nullopt when neither has one; the failure when a query fails.
  static db::ReadResult<std::optional<QString>> archiveNumberOf(db::Connection& connection, const QString& licence);
  /// Get_DAH: puts the licence's archive number into the hidden box (emptied when none); false when
  /// the licence is in neither table.
  bool Get_DAH(const QString& licence);
  /// 调库 (Command3): the licence picker when the licence box is empty, then Get_DAH; a message when
  /// the licence is not registered.
  void Command3_Click();
  /// The approval page's buttons: 0 打  印, 2 办理完成.
  void Command1_Click(int index);
  /// Check02 before a completion; false has said why and focused the box.
  bool Check02();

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
  void deleteCase() override;
  void showOnMap() override;
  void checkArea() override;
  void printCase() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool commandAvailable(const QString& key) const override;

 private:
  void connectEdits();
  void connectLeaveChecks();
  void periodChanged();
  bool leaveIssueDate();
  bool showOutcome(const CheckOutcome& outcome);
  void openPrintChoice(bool approvalSheet);
  void completeCase();

  PreAreaControls mControls;
  std::unique_ptr<PreAreaRecord> mRecord;
};

/// The open delineation screen of an MDI area; nullptr when none is open.
Pre_Area* findPreArea(const QMdiArea* area);

}  // namespace registration
