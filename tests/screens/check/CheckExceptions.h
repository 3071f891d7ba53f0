#pragma once
// The one list of what the screen check accepts, each entry with its reason (tests/screens/exceptions.txt).
// A line is "kind | window | widget | rule | reason"; blank lines and lines starting with # are
// comments:
//   skip  | program | command       | -    | reason   a command the walk does not run
//   allow | window  | widget        | rule | reason   a finding accepted as it stands
// A window ending in * matches every window that starts with the text before it; a command starting
// with * every command that ends with the text after it.

#include "ScreenRules.h"

#include <QList>
#include <QString>

namespace screencheck {

class CheckExceptions {
 public:
  /// Reads the list; lines it cannot read are kept in errors().
  explicit CheckExceptions(const QString& path);

  /// The reason a command of a program is not run; empty when it is run.
  QString skipReason(const QString& program, const QString& command) const;
  /// True when the finding is accepted (the entry is then counted as used).
  bool allows(const Finding& finding) const;
  /// Accepted findings whose entry matched nothing in this run.
  QStringList unusedAllowances() const;
  QStringList errors() const { return mErrors; }

 private:
  struct Entry {
    QString kind, window, widget, rule, reason;
    mutable bool used = false;
  };
  static bool windowMatches(const QString& pattern, const QString& window);
  static bool commandMatches(const QString& pattern, const QString& command);
  QList<Entry> mEntries;
  QStringList mErrors;
};

}  // namespace screencheck
