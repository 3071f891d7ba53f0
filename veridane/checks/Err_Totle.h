#pragma once
// The error summary "错误信息汇总" of the check list, with the export "错误信息汇总表".

#include "veridane/checks/CheckState.h"
#include "veridane/checks/ErrorWindow.h"

namespace veridane::checks {

class CheckList;

class Err_Totle : public ErrorWindow {
  Q_OBJECT
 public:
  Err_Totle(const CheckList& list, const QList<ErrDesc>& catalogue, QWidget* parent = nullptr);
};

}  // namespace veridane::checks
