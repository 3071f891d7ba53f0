#pragma once
// The print dialog "打印" of the registration screens: the approval table, the map sheet and the
// coordinate table (page 0), the licence and its copy with the copy's remark (page 1), and the four
// notices, composed from a stored document or from default texts and edited in gwEdit (page 2). It
// prints through the document routines of the printing area on the case table it is given, which is
// one of the case tables (anything else is refused before the dialog opens).

#include "forms/frame/RegServices.h"
#include "forms/frame/RegState.h"
#include "veltrane/documents/DocumentDraft.h"
#include "veltrane/documents/NoticeComposer.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QPushButton;
class QRadioButton;
class QTabWidget;

namespace db {
class Connection;
}

namespace documents {

class PrintDesk;
class LayoutSession;

/// The case the dialog prints, as the case screen hands it over.
struct PrintCaseRequest {
  QString table;            // one of the case tables
  qint32 sqxh = 0;          // the case's 申请序号
  QString licence;          // "" when none was allocated
  QString oldLicence;       // the former licence of a change or extension
  forms::PrintTexts print;  // the case's print texts; a use-fee notice writes its blanks here
  QString docNo1;           // 参数表.文号1
  QString docNo3;           // 参数表.文号3
  FeeAccount account;       // printed on the use-fee notice
  /// Shows the case's single mining-area sheet (打印矿区范围图); empty: the option is disabled.
  std::function<void(QWidget* parent, const PrintCaseRequest& request)> areaSheet;
};

class Document_print : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 6603;

  /// The load: the layout database opened (a failure is reported by it, and the dialog opens
  /// anyway), the printers counted, the cancellation rule and the no-printer message. The page
  /// chooses the tab and the option ticked.
  Document_print(PrintCaseRequest& request, db::Connection& registry, PrintDesk& desk, forms::PrintPage page,
                 QWidget* parent = nullptr);
  ~Document_print() override;

  QTabWidget* SSTab1() const { return mTabs; }
  QRadioButton* Option1(int index) const { return mOption1[size_t(index)]; }
  QRadioButton* Option2(int index) const { return mOption2[size_t(index)]; }
  QPushButton* Command1() const { return mCommand1; }                          // 打印.. of page 0
  QPushButton* Command2() const { return mCommand2; }                          // 打印.. of page 1
  QPushButton* Command3(int index) const { return mCommand3[size_t(index)]; }  // 返回, 打印设置
  QPushButton* Command4() const { return mCommand4; }                          // 编辑
  QPushButton* Command5() const { return mCommand5; }                          // 打印.. of page 2
  QPushButton* Command6() const { return mCommand6; }                          // 编辑副本备注

  /// The draft composed last (Make_Notice) or edited last.
  const DocumentDraft& draft() const { return mDraft; }

  void Command1_Click();
  void Command2_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Command3_Click(int index);
  /// Composes the chosen notice into the draft: the stored document of its type and licence, or
  /// the default texts; the heading from Get_DocHead.
  void Make_Notice();

 private:
  void buildPages();
  void optionClicked(int index);
  int chosenNotice() const;
  template <typename Print>
  void runPrint(Print&& print);

  PrintCaseRequest& mRequest;
  db::Connection& mRegistry;
  PrintDesk& mDesk;
  std::unique_ptr<LayoutSession> mPrinting;
  DocumentDraft mDraft;
  int mPrinterCount = 0;
  QTabWidget* mTabs = nullptr;
  std::array<QRadioButton*, 6> mOption1{};
  std::array<QRadioButton*, 3> mOption2{};
  QPushButton* mCommand1 = nullptr;
  QPushButton* mCommand2 = nullptr;
  std::array<QPushButton*, 2> mCommand3{};
  QPushButton* mCommand4 = nullptr;
  QPushButton* mCommand5 = nullptr;
  QPushButton* mCommand6 = nullptr;
};

}  // namespace documents
