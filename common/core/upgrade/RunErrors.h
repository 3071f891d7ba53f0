#pragma once
// The error policy of a conversion run: every failed action is reported to the user with the one
// message, the pointer returns to the arrow, and the run goes on. The failures are counted, so that
// the end of the run replaces the target only after a run without any.

#include "common/core/db/DbError.h"

#include <QString>

class QWidget;
class RunDisplay;

class RunErrors {
 public:
  RunErrors(QWidget* parent, RunDisplay& display) : mParent(parent), mDisplay(display) {}

  /// Reports a failure: "数据库与矿业权数据库格式不符..." (critical, title "错误").
  void fail();
  /// fail() when the result is a failure; returns the result's success.
  bool check(const db::DbResult& result);
  int count() const { return mCount; }
  QWidget* parent() const { return mParent; }
  RunDisplay& display() const { return mDisplay; }

 private:
  QWidget* mParent;
  RunDisplay& mDisplay;
  int mCount = 0;
};
