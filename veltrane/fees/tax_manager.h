#pragma once
// The use-fee window "采矿权使用费": fetch a registered licence (调库), see the fee due for one or more
// years, record what was paid, reduced and exempted with late fee, date and remark (保 存, one row per
// year), list the right's payment history (缴费情况) and open the arrears check (检 查).

#include "veltrane/fees/FeeContext.h"
#include "veltrane/fees/UseFeeLedger.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace fees {

class tax_manager : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4190;
  /// openCheck shows the arrears check modally (may be empty: 检 查 then does nothing).
  tax_manager(const FeeContext& context, std::function<void(QWidget*)> openCheck, QWidget* parent = nullptr);

  /// The boxes by index (0 licence … 11 remark, see UseFeeBoxes).
  QLineEdit* Text1(int index) const;
  QPlainTextEdit* remarkBox() const { return mRemark; }
  QPushButton* Command1(int index) const { return mCommand1[size_t(index)]; }  // 0 调库.., 1 保 存
  QPushButton* Command2(int index) const { return mCommand2[size_t(index)]; }  // 0 缴费情况, 2 返回, 3 帮助, 4 检查
  QGroupBox* Frame2() const { return mFrame2; }
  QPlainTextEdit* info_list() const { return mInfoList; }
  QLabel* Label2(int index) const { return mLabel2[size_t(index)]; }
  const QString& archiveNo() const { return mArchiveNo; }

  void Command1_Click(int index);
  void Command2_Click(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void buildInputFrame();
  void buildButtons();
  void buildHistoryPanel();
  QString boxText(int index) const;
  void setBox(int index, const QString& text);
  void clearBoxes();
  void resetForNextPayment();
  /// Loads the licence; with fill the holder, area, due and archive number are set. An overflow of
  /// the fee and a failed read are reported (Overflow, Failed).
  LicenceLoad Load_Licence_Fee(const QString& licence, bool fill);
  /// Shows a failed read in the fee windows' usual box; true when the read went through.
  bool readWentThrough(const db::DbResult& read);
  void fetchLicence();
  void save();
  bool Check_Fee_Input();
  void showHistory();
  void yearsChanged();
  QString curXkzh() const;
  void setCurXkzh(const QString& licence);

  FeeContext mContext;
  std::function<void(QWidget*)> mOpenCheck;
  UseFeeLedger mLedger;
  QString mArchiveNo;
  QString mOwnCurXkzh;                  // used when the context hands no current licence
  std::array<QLineEdit*, 11> mText1{};  // boxes 0 to 10
  QPlainTextEdit* mRemark = nullptr;    // box 11
  std::array<QPushButton*, 2> mCommand1{};
  std::array<QPushButton*, 5> mCommand2{};
  QGroupBox* mFrame1 = nullptr;
  QGroupBox* mFrame2 = nullptr;
  std::array<QLabel*, 2> mLabel2{};
  QPlainTextEdit* mInfoList = nullptr;
  QPushButton* mCommand3 = nullptr;
};

}  // namespace fees
