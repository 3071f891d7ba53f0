#pragma once
// The price instalment check "价款检查": lists the instalments planned in a range of years with the
// eight summary lines; runs for the current year when first shown, can be run again and stopped;
// prints the list and hands a chosen instalment to the price payment notice.

#include "veltrane/fees/FeeCheckWindow.h"
#include "veltrane/fees/InstalmentScan.h"

#include <array>

namespace fees {

/// The texts of a listed instalment that the notice takes.
struct InstalmentNotice {
  QString licence;
  QString holder;
  QString plannedDate;    // "yyyy年mm月dd日"
  QString plannedAmount;  // "0.000", 万元
};

class JK_check : public FeeCheckWindow {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4195;
  /// remind issues the price payment notice (may be empty: 催缴通知 then stays disabled).
  JK_check(const FeeContext& context, std::function<void(QWidget*, const InstalmentNotice&)> remind,
           QWidget* parent = nullptr);

  QLineEdit* Text1(int index) const { return mText1[size_t(index)]; }  // 0 from, 1 to
  const InstalmentFigures& figures() const { return mFigures; }

 protected:
  bool prepareYears() override;
  void scan() override;
  void firstActivation() override;
  void printList() override;
  void remind() override;

 private:
  bool settleYear(int index, const QString& emptyQuestion, const QString& wrongQuestion);

  std::function<void(QWidget*, const InstalmentNotice&)> mRemind;
  InstalmentFigures mFigures;
  std::array<QLineEdit*, 2> mText1{};
};

}  // namespace fees
