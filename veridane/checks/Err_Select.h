#pragma once
// The choice of error codes "核查字段选择": the catalogue with a tick per row, the presets 全 选,
// 全不选, 还 原 and "3.0专有", and 确 定, which rewrites the enabled codes from the ticked rows.

#include "veridane/checks/CheckState.h"
#include "veridane/checks/ErrorWindow.h"

class QLabel;
class QLineEdit;

namespace veridane::checks {

class Err_Select : public ErrorWindow {
  Q_OBJECT
 public:
  /// enabled: the codes the record checks test, rewritten on 确 定; dlgResult is set to 1 then.
  Err_Select(const QList<ErrDesc>& catalogue, QString& enabled, quint8& dlgResult, QWidget* parent = nullptr);
  void Fill_List();
  /// 全 选 (0), 全不选 (1), 还 原 (2), "3.0专有" (3).
  void preset(int button);
  /// Turns over the ticks of rows first..last.
  void toggle(int first, int last);
  /// 确 定: false (after the message) when no row is ticked.
  bool confirm();
  int tickedCount() const;
  QLabel* countLabel() const { return mCount; }

 private:
  void setTick(int row, bool on);
  void recount();
  const QList<ErrDesc>& mCatalogue;
  QString& mEnabled;
  quint8& mDlgResult;
  QLabel* mCount;
  QLineEdit* mSearch;
};

}  // namespace veridane::checks
