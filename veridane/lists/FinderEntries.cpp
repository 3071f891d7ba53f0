/*
 * Turns a calling list's rows into fixed-width lines and searches them by their initials. load
 * fills mLines and mInitials side by side, and find relies on their equal indexes to return the
 * line belonging to a matching form.
 */
#include "veridane/lists/FinderEntries.h"

#include "common/core/helpers/SearchWords.h"

#include <algorithm>

namespace veridane::lists {

FinderSource checkListSource(bool delineation) {
  // Without a licence column, name and applicant each move one column to the left.
  if (delineation) return {4, -1, 5, 6, 6};
  return {4, 5, 6, 7, 6};
}

FinderSource reconcileListSource(bool delineation) {
  if (delineation) return {1, -1, 2, 3, 9};
  return {1, 2, 3, 4, 9};
}

QString FinderEntries::line(const QStringList& cells, const FinderSource& source) {
  const auto padded = [](const QString& text, int width, QChar fill) {
    // Width counts QChar units: serial 1234 at width 6 gets two blanks, while a text that already
    // fills its width runs straight into the next column.
    return text.size() >= width ? text : text + QString(width - text.size(), fill);
  };
  QString result = padded(cells.value(source.serialColumn), source.serialWidth, u' ');
  if (source.licenceColumn >= 0) result += padded(cells.value(source.licenceColumn), 15, u' ');
  result += padded(cells.value(source.nameColumn), 25, QChar(0x3000));
  return result + cells.value(source.applicantColumn);
}

void FinderEntries::load(const QList<QStringList>& rows, const FinderSource& source, const abit::AbitTable& table) {
  mHeading = source.licenceColumn >= 0
                 ? QStringLiteral("申请序号    许可证号       矿山名称                  申请人")
                 : QStringLiteral("申请序号    矿山名称                                      申请人");
  mLines.clear();
  mInitials.clear();
  for (const QStringList& cells : rows) {
    mLines << line(cells, source);
    mInitials << table.toInitials(mLines.last());
  }
}

QStringList FinderEntries::find(const QString& text) const {
  const QStringList words = strings::SearchWords(text);
  QStringList found;
  for (int i = 0; i < count(); ++i) {
    const QString& initials = mInitials.at(i);
    // all_of is true for no words, so a text that yields none returns every line in load order.
    if (std::all_of(words.begin(), words.end(),
                    [&](const QString& word) { return strings::WordOccurs(initials, word); }))
      found << mLines.at(i);
  }
  return found;
}

}  // namespace veridane::lists
