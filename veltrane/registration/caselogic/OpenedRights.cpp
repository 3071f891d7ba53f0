#include "veltrane/registration/caselogic/OpenedRights.h"

#include "common/core/helpers/TextHelpers.h"

namespace registration {

namespace {

QString keyOf(const QString& number) {
  return strings::TrimBlanks(number).left(13);
}

}  // namespace

void OpenedRights::note(const QString& number, const rightlookup::RightRow& found) {
  if (found.source == FoundRight::None || mNotes.contains(keyOf(number))) return;
  mNotes.insert(keyOf(number), found);
}

void OpenedRights::noteRegistered(db::Connection& connection, const QString& number) {
  // A number picked as a split ("number(分立)") names the archived right, never the registered one.
  const QString key = keyOf(number);
  if (key.isEmpty() || strings::TrimBlanks(number).size() > key.size() || mNotes.contains(key)) return;
  // A right that cannot be read now is not noted; the completion reads it again and reports a failure.
  note(key, rightlookup::rowOf(*rightlookup::findRegistered(connection, key)));
}

void OpenedRights::choose(const QString& number, const rightlookup::RightRow& chosen) {
  mNotes.insert(keyOf(number), chosen);
}

void OpenedRights::forget(const QString& number) {
  mNotes.remove(keyOf(number));
}

rightlookup::RightRow OpenedRights::opened(const QString& number) const {
  return mNotes.value(keyOf(number));
}

}  // namespace registration
