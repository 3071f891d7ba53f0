/*
 * Parses the exceptions file once, in the constructor, then answers lookups by scanning the
 * entries in file order, the first match winning. A lookup that matches marks its entry used
 * through a mutable flag, so the object changes during a walk even though it is const.
 * unusedAllowances() reads those flags, so its answer is complete only after the walk has ended.
 */
#include "CheckExceptions.h"

#include <QFile>
#include <QTextStream>

namespace screencheck {

CheckExceptions::CheckExceptions(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    mErrors << QStringLiteral("cannot read %1").arg(path);
    return;
  }
  QTextStream in(&file);
  int number = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    ++number;
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QStringList parts = line.split(u'|');
    // Exactly five fields are required, so a reason with a | of its own makes six and the line is
    // refused. The reason may not be blank, because skipReason() returns it and an empty answer
    // there means the command is run.
    if (parts.size() != 5 ||
        (parts[0].trimmed() != QLatin1String("skip") && parts[0].trimmed() != QLatin1String("allow")) ||
        parts[4].trimmed().isEmpty()) {
      mErrors
          << QStringLiteral("%1:%2: expected \"skip|allow | window | widget | rule | reason\"").arg(path).arg(number);
      continue;
    }
    mEntries.append(
        {parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed(), parts[3].trimmed(), parts[4].trimmed()});
  }
}

bool CheckExceptions::windowMatches(const QString& pattern, const QString& window) {
  // "Map*" loses its star and matches "Map library"; a lone "*" leaves an empty prefix, which
  // every window name starts with.
  if (pattern.endsWith(u'*')) return window.startsWith(pattern.chopped(1));
  return pattern == window;
}

bool CheckExceptions::commandMatches(const QString& pattern, const QString& command) {
  if (pattern.startsWith(u'*')) return command.endsWith(pattern.mid(1));
  return pattern == command;
}

QString CheckExceptions::skipReason(const QString& program, const QString& command) const {
  for (const Entry& e : mEntries) {
    if (e.kind == QLatin1String("skip") && e.window == program && commandMatches(e.widget, command)) {
      e.used = true;
      return e.reason;
    }
  }
  return {};
}

bool CheckExceptions::allows(const Finding& finding) const {
  for (const Entry& e : mEntries) {
    if (e.kind == QLatin1String("allow") && windowMatches(e.window, finding.window) && e.widget == finding.widget &&
        e.rule == finding.rule) {
      e.used = true;
      return true;
    }
  }
  return false;
}

QStringList CheckExceptions::unusedAllowances() const {
  QStringList unused;
  for (const Entry& e : mEntries)
    if (e.kind == QLatin1String("allow") && !e.used)
      unused << QStringLiteral("%1 | %2 | %3").arg(e.window, e.widget, e.rule);
  return unused;
}

}  // namespace screencheck
