#pragma once
// The use-fee arrears check "交费检查": lists for a payment year the registered rights without a
// payment row, with the eight summary lines; runs for the current year when first shown, can be run
// again for any year and stopped; prints the list and hands a chosen row to the reminder notice.

#include "veltrane/fees/ArrearsScan.h"
#include "veltrane/fees/FeeCheckWindow.h"

namespace fees {

class tax_check : public FeeCheckWindow {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4190;
  /// remind issues the reminder notice for a listed row (may be empty: 催缴通知 then stays disabled).
  tax_check(const FeeContext& context, std::function<void(QWidget*, const ArrearsRow&)> remind,
            QWidget* parent = nullptr);

  QLineEdit* Text1() const { return mText1; }
  const ArrearsFigures& figures() const { return mFigures; }
  /// The listed rows as the list shows them.
  QList<ArrearsRow> rows() const;

 protected:
  bool prepareYears() override;
  void scan() override;
  void firstActivation() override;
  void printList() override;
  void remind() override;

 private:
  std::function<void(QWidget*, const ArrearsRow&)> mRemind;
  ArrearsFigures mFigures;
  QLineEdit* mText1 = nullptr;
};

}  // namespace fees
