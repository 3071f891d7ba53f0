#pragma once
// The price payment dialog "采矿权价款交费登记": fetch a licence (调库), choose how its price is
// settled (转增国家资本, 一次性缴清 or 分期付款 in 2 to 6 instalments on a grid), save, delete the
// shown part, and open the instalment check. Save and delete act on the licence last fetched and
// their questions name it.

#include "veltrane/fees/FeeContext.h"
#include "veltrane/fees/PriceLedger.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace fees {

class JK_manager : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4195;
  /// caseTable: the table of the case screen that handed the licence over (its 价款 button), empty
  /// when opened from the menu; with a licence the dialog fetches it at once, looking it up in that
  /// table when it has no price rows yet. openCheck shows the instalment check (may be empty).
  JK_manager(const FeeContext& context, const QString& caseTable, const QString& licence,
             std::function<void(QWidget*)> openCheck, QWidget* parent = nullptr);

  QLineEdit* Text1(int index) const { return mText1[size_t(index)]; }  // 0 licence, 1 holder, 2 total
  QLineEdit* Text2(int index) const { return mText2[size_t(index)]; }  // 批准转增金额, 批准文号, 批准日期
  QPlainTextEdit* capitalRemark() const { return mCapitalRemark; }
  QLineEdit* Text3(int index) const { return mText3[size_t(index)]; }  // 实缴金额 … 缴纳日期
  QPlainTextEdit* lumpSumRemark() const { return mLumpSumRemark; }
  QRadioButton* Option1(int index) const { return mOption1[size_t(index)]; }
  QRadioButton* Option2(int index) const { return mOption2[size_t(index)]; }
  QSpinBox* Text4() const { return mCount; }
  QTableWidget* Flex1() const { return mGrid; }
  QCheckBox* Check1() const { return mCheck1; }
  QPushButton* Command3(int index) const { return mCommand3[size_t(index)]; }  // 保存 删除 退出 检查 帮助
  QGroupBox* Frame2(int index) const { return mFrame2[size_t(index)]; }
  int loadedMode() const { return mLoadedMode; }
  bool mixed() const { return mMixed; }
  const QString& fetchedLicence() const { return mFetched; }

  /// 调库.
  void Command1_Click();
  /// 保存 (0), 删除 (1), 退出 (2), 检查 (3), 帮助 (4).
  void Command3_Click(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void buildFrames();
  void buildGrid(QGroupBox* frame);
  PriceMode chosenMode() const;
  void showMode(PriceMode mode);
  void option1Clicked(int index);
  void option2Clicked(int index);
  void countChanged();
  void fitInstalmentRows();
  void Load_Price_Rows();
  bool Save_Price_Rows();
  bool Check_Grid();
  void Clear_Price_Boxes();
  void savePrice();
  void deletePrice();
  bool askSaveFirst();
  void edited();
  void fillHolder(const LicenceHolder& found);
  /// Shows a read of the ledger that failed in the fee windows' usual box; true when it went through.
  bool readWentThrough(const db::DbResult& read);
  PriceEntry entry() const;
  bool licenceComplete() const;

  FeeContext mContext;
  QString mCaseTable;
  bool mFromCase = false;  // the first fetch looks in the case table
  std::function<void(QWidget*)> mOpenCheck;
  PriceLedger mLedger;
  int mLoadedMode = -1;
  bool mMixed = false;
  QString mArchiveNo;
  QString mFetched;  // the licence last fetched or saved: save and delete act on it
  bool mLoading = false;
  int mGridRows = 0;  // instalment rows the grid holds
  std::array<QLineEdit*, 3> mText1{};
  std::array<QLineEdit*, 3> mText2{};
  QPlainTextEdit* mCapitalRemark = nullptr;
  std::array<QLineEdit*, 5> mText3{};
  QPlainTextEdit* mLumpSumRemark = nullptr;
  std::array<QRadioButton*, 2> mOption1{};
  std::array<QRadioButton*, 2> mOption2{};
  QSpinBox* mCount = nullptr;
  QTableWidget* mGrid = nullptr;
  QCheckBox* mCheck1 = nullptr;
  std::array<QPushButton*, 5> mCommand3{};
  std::array<QGroupBox*, 3> mFrame2{};
};

}  // namespace fees
