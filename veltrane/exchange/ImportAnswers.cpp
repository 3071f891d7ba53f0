/*
 * Keeps the clerk's answers in a hash per table, keyed by row name, so that a repeated pass can
 * look them up instead of asking again.
 */
#include "veltrane/exchange/ImportAnswers.h"

namespace exchange {

std::optional<RowAnswer> ImportAnswers::answer(const QString& table, const QString& row) const {
  const auto rows = mAnswers.constFind(table);
  if (rows == mAnswers.cend()) return std::nullopt;
  const auto found = rows->constFind(row);
  if (found == rows->cend()) return std::nullopt;
  return *found;
}

void ImportAnswers::set(const QString& table, const QString& row, RowAnswer answer) {
  // Creates the table's entry when it is missing and replaces an earlier answer for the same row.
  mAnswers[table][row] = answer;
}

void ImportAnswers::forget(const QString& table, const QString& row) {
  const auto rows = mAnswers.find(table);
  // Uses find, not the index operator, so that forgetting an unknown row adds no empty table.
  if (rows != mAnswers.end()) rows->remove(row);
}

QSet<QString> ImportAnswers::keysIn(const QString& table) const {
  QSet<QString> keys;
  const auto rows = mAnswers.constFind(table);
  if (rows != mAnswers.cend())
    for (const RowAnswer& answer : *rows) keys.insert(answer.key);
  return keys;
}

void ImportAnswers::answerRefusal(const UnansweredRow& row, bool goOn) {
  set(row.table, row.row, {goOn ? RowDecision::LeaveOut : RowDecision::EndTable, AnswerOrigin::Failure, row.key});
}

}  // namespace exchange
