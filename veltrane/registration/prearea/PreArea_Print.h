#pragma once
// The delineation print choice "打印选择": one of the responsibility sheet, the approval letter, the
// coordinate table and the area map sheet of a saved delineation, printed to the report engine's
// preview. The approval letter is the stored one of the document register, else the default letter,
// which 编 辑 opens in the document editor.

#include "veltrane/printing/ReportOutput.h"
#include "veltrane/registration/prearea/PreAreaLetter.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QPushButton;
class QRadioButton;
namespace db {
class Connection;
}
namespace documents {
class LayoutSession;
class PrintDesk;
}  // namespace documents

namespace registration {

/// The case the dialog prints and what it needs of the program. A case that is not stored prints
/// nothing: each document and 编 辑 refuse it with the message of a missing case.
struct ZonePrintRequest {
  qint32 sqxh = 0;        // the delineation printed
  QString issueDate;      // the issue date, year-month-day as typed
  QString docNo2;         // gDocNo2: the delineation document-number prefix
  ZoneLetterData letter;  // the texts of the reply letter
  /// The area map sheet (Singl_Map for a delineation); empty: the option is disabled.
  std::function<void(QWidget* parent)> areaSheet;
};

class PreArea_Print : public QDialog {
  Q_OBJECT
 public:
  PreArea_Print(ZonePrintRequest request, db::Connection& registry, documents::PrintDesk& desk,
                QWidget* parent = nullptr);
  ~PreArea_Print() override;

  QRadioButton* Option1(int index) const { return mOption1[size_t(index)]; }
  QPushButton* Command1(int index) const { return mCommand1[size_t(index)]; }
  QPushButton* Command2() const { return mCommand2; }  // 编 辑
  /// Where 打 印 sends its documents (the preview; tests print to a file).
  void setOutputMode(report::ReportOutputMode mode) { mMode = mode; }

  /// 0 打 印 the chosen document, 1 退 出, 2 打印设置.
  void Command1_Click(int index);
  /// 编 辑: the letter in the document editor.
  void Command2_Click();
  /// The letter's texts as Make_PF left them.
  const documents::DocumentDraft& draft() const { return mLetter.draft; }

 private:
  void build();
  void optionClicked(int index);
  void Make_PF();
  void printChosen();
  /// True when the case is stored; otherwise its refusal ("[划定矿区范围]中没有申请序号为…") is shown.
  bool caseStored();

  ZonePrintRequest mRequest;
  db::Connection& mRegistry;
  documents::PrintDesk& mDesk;
  std::unique_ptr<documents::LayoutSession> mPrinting;
  report::ReportOutputMode mMode = report::ReportOutputMode::Preview;
  ZoneLetter mLetter;
  std::array<QRadioButton*, 4> mOption1{};
  std::array<QPushButton*, 3> mCommand1{};
  QPushButton* mCommand2 = nullptr;
};

/// Shows the dialog modally; approvalSheet chooses 划定矿区范围责任表 first (else no option is chosen).
void showPreAreaPrint(const ZonePrintRequest& request, db::Connection& registry, documents::PrintDesk& desk,
                      bool approvalSheet, QWidget* parent);

}  // namespace registration
