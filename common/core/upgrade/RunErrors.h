#pragma once
// The error policy of a conversion run: every failed action is reported to the user with the one
// message, the pointer returns to the arrow, and the run goes on. The failures are counted, so that
// the end of the run replaces the target only after a run without any. A source file found damaged
// (a table that gives fewer or more rows than its catalogue counts, or cannot be read to its end)
// stops the run instead: nothing of it is kept. The messages go through the Ask the caller hands in, which
// shows them over the caller's window.

#include "common/core/db/DbError.h"
#include "common/core/ui/Message.h"

#include <QString>
#include <utility>

namespace upgrade {
class RunDisplay;

class RunErrors {
 public:
  RunErrors(ui::Ask tell, RunDisplay& display) : mTell(std::move(tell)), mDisplay(display) {}

  /// Reports a failure: "数据库与矿业权数据库格式不符..." (critical, title "错误").
  void fail();
  /// fail() when the result is a failure; returns the result's success.
  bool check(const db::DbResult& result);
  /// Stops the run on a damaged source: the message (critical, title "错误") counted as a failure;
  /// the steps still to come do not run.
  void sourceDamaged(const QString& message);
  int count() const { return mCount; }
  bool stopped() const { return mStopped; }

  /// The damaged-file message of a source that cannot be opened and gives no wrong password.
  static QString damagedFileText();
  /// The damaged-file message of a table that gave fewer or more rows than its catalogue counts.
  static QString rowCountText(const QString& table, qint64 catalogued, qint64 received);
  /// The damaged-file message of a table whose rows could not be read to their end.
  static QString unreadableTableText(const QString& table);
  /// Shows a message of the run and gives the answer.
  ui::MsgAnswer tell(const ui::Message& message) const { return ui::answerOf(mTell, message); }
  RunDisplay& display() const { return mDisplay; }

 private:
  ui::Ask mTell;
  RunDisplay& mDisplay;
  int mCount = 0;
  bool mStopped = false;
};

}  // namespace upgrade
