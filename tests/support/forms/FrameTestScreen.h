#pragma once
// A small registration screen on 采矿申请登记 for the frame's tests: a first page with the mine name
// (single line), the investment (a number), a remark (multi-line) and a review page with the
// acceptance date; checks and saving that a test can make fail.

#include "forms/frame/RecordBinder.h"
#include "forms/frame/RegScreen.h"

namespace forms {
class MultiLineBox;
}  // namespace forms
class QLineEdit;

class FrameTestScreen : public forms::RegScreen {
 public:
  explicit FrameTestScreen(forms::RegShell& shell, int formFlag = 0);

  static forms::RegScreenConfig testConfiguration(int formFlag);

  QLineEdit* name = nullptr;              // 矿山名称
  QLineEdit* amount = nullptr;            // 投资额
  forms::MultiLineBox* remark = nullptr;  // 地质报告审批情况
  QLineEdit* accepted = nullptr;          // 受理日期, review page
  forms::RecordBinder binder;

  bool checkPasses = true;
  bool saveFails = false;
  bool reads = false;
  int checks = 0;
  int saves = 0;
  QStringList readPaths;
  QStringList pagesShown;

  using forms::RegScreen::returnToPending;

 protected:
  void Show_Rec(const db::Record& row) override;
  void Clear_Text() override;
  bool Check01() override;
  bool Save_Data(qint32& serial) override;
  QString statusName() const override;
  void pageShown(const QString& key) override { pagesShown << key; }
  bool Readfile(const QString& path) override;
  bool canReadFiles() const override { return reads; }
};
