#pragma once
// The collection notice dialog "收据打印设置": the use-fee and price notice and the registration-fee
// voucher of one licence, proposed from the case row and the price rows, corrected by the clerk and
// printed. Nothing is written to the database.

#include "veltrane/fees/FeeContext.h"
#include "veltrane/fees/NoticeContent.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace fees {

class SJ_set : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4135;
  /// caseTable: the table of the case screen whose 收据 button opened the dialog; licence: its
  /// licence (the transfer screen's former one). An empty licence leaves the defaults.
  SJ_set(const FeeContext& context, const QString& caseTable, const QString& licence, QWidget* parent = nullptr);

  QTabWidget* SSTab1() const { return mTabs; }
  QLineEdit* Text1(int index) const { return mText1[size_t(index)]; }
  /// The voucher's boxes; index 4 (备注) is the multi-line remark().
  QLineEdit* Text2(int index) const { return mText2[size_t(index)]; }
  QPlainTextEdit* remark() const { return mRemark; }
  QPushButton* Command1(int index) const { return mCommand1[size_t(index)]; }  // 打印机... 打印 退出 帮助

  /// Empties every box and writes the defaults.
  void Set_Defaults();
  /// Fills the boxes from the case row and the price rows of the licence handed over.
  void Load_Notice_Data();
  /// The boxes' texts.
  NoticeBoxes boxes() const;
  /// The grids as the last 打 印 left them.
  const NoticeGrids& grids() const { return mGrids; }
  void Command1_Click(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  QWidget* buildNoticeTab();
  QWidget* buildVoucherTab();
  void Text1_Change(int index);
  /// The use fee of the years from the first to the last box (one year when the last is blank) in 元.
  std::optional<QString> useFee(int years) const;
  void printClicked();

  FeeContext mContext;
  QString mCaseTable;
  QString mLicence;
  QTabWidget* mTabs = nullptr;
  std::array<QLineEdit*, 18> mText1{};
  std::array<QLineEdit*, 11> mText2{};
  QPlainTextEdit* mRemark = nullptr;
  std::array<QPushButton*, 4> mCommand1{};
  NoticeKind mSelected = NoticeKind::UseFeeAndPrice;
  NoticeGrids mGrids;
};

/// Opens the dialog modally for a case screen's licence.
void showReceiptWindow(const FeeContext& context, const QString& caseTable, const QString& licence, QWidget* parent);

}  // namespace fees
