#pragma once
// What the collection-notice dialog proposes for a licence: payer, address, postcode, mine name and
// area from the case row, and the price due this year from the price rows.

#include "veltrane/fees/NoticeContent.h"

#include <QDate>
#include <QStringList>

namespace db {
class Connection;
}

namespace fees {

/// The values found for a licence; empty texts where nothing was found.
struct NoticeData {
  bool found = false;  // the case table holds a row for the licence
  QString payer, address, postcode, mineName;
  QString area;        // km², "0.#######": a whole number keeps its point ("2.")
  QString price;       // 元, the general number form
  QStringList errors;  // "错误代码: …" texts of the steps that failed
};

/// Reads the first row of `caseTable` (one of the five case tables; 原许可证号 for transfer and
/// cancellation) and, with the upgraded structure, the first price row that applies: turned into
/// capital (批准转增金额), paid at once (总价款) or this year's instalment (计划金额), ten thousand
/// yuan to yuan. Values are bound; any other table name reads nothing.
NoticeData loadNoticeData(db::Connection& connection, const QString& caseTable, const QString& licence, bool dbUpgraded,
                          const QDate& today);

/// The area as the notice shows it, "0.#######".
QString noticeArea(const QString& areaText);

}  // namespace fees
