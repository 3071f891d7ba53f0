#pragma once
// The design scale of completed changes (项目类型 1020): the production scale of the row's change
// row (same licence, another former licence) replaces 设计规模 when it is not 0 and differs from it by
// more than 0.001. A Null 设计规模 stays Null.

#include "common/core/upgrade/RunContext.h"

#include <QHash>

namespace upgrade {

class DesignScale {
 public:
  explicit DesignScale(RunContext& context) : mContext(context) {}

  void run();

  /// True when the scale (not 0) is to replace the design scale: design is a number that differs
  /// from the scale by more than 0.001. A Null design scale never takes it.
  static bool needsScale(const QVariant& design, float scale);

 private:
  /// The 生产规模 text of each licence's first change row (in stored order) that names another former
  /// licence, read in one pass over the change register.
  QHash<QString, QString> changeScales();
  /// A change row's 生产规模 as a single-precision number; 0 when it is no number.
  static float scaleOf(const QString& text);

  RunContext& mContext;
};

}  // namespace upgrade
