#pragma once
// The filter of the document register browser: a document type ("全部" for every type), a range of
// issue dates and a text contained in the body, turned into one query on 发文记录 with every typed
// value bound.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace documents {

/// The type filter's entries, "全部" first.
QStringList documentTypeEntries();

struct DocumentFilter {
  QString type;  // an entry of documentTypeEntries(); "全部" or "" sets no condition
  QString from;  // issue date from, "" for no date condition (the to date is then ignored)
  QString to;    // issue date to, "" for today
  QString body;  // text the body contains, as typed; blank for no condition
};

struct DocumentQuery {
  bool ok = false;  // false: a date bound is no date (the query must not run)
  QString sql;
  QVariantList params;
};

/// The browser's query, ordered by 发文时间. A from date that is no valid date, or a to date that
/// holds text and is none, gives ok == false.
DocumentQuery documentQuery(const DocumentFilter& filter, const QDate& today);

}  // namespace documents
