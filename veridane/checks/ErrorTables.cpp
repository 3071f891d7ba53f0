/*
 * Turns catalogue entries and check results into plain strings for the error windows. The class
 * and type texts go into the catalogue rows, and enabledCodes writes the comma-closed form that
 * the enabling test looks for. errorSummary works back from the result cells: it reads the codes
 * out of their square brackets and counts them against the catalogue.
 */
#include "veridane/checks/ErrorTables.h"

#include "common/core/runtime/VbNumbers.h"
#include "veridane/checks/CheckList.h"

namespace veridane::checks {

QString errClassText(int errClass) {
  static const char* const kTexts[] = {"数据项", "关联数据", "空间数据", "重复数据", "过期项目", "越权数据"};
  // Classes count from 1, so class 4 reads index 3, "重复数据"; the range test keeps other values from
  // indexing outside the array.
  if (errClass >= 1 && errClass <= 6) return QString::fromUtf8(kTexts[errClass - 1]);
  return QString::number(errClass);
}

QString errTypeText(int errType) {
  static const char* const kTexts[] = {"错误", "警告", "提示"};
  if (errType >= 1 && errType <= 3) return QString::fromUtf8(kTexts[errType - 1]);
  return QString::number(errType);
}

QStringList catalogueRow(const ErrDesc& desc) {
  return {desc.code,
          desc.field,
          errClassText(desc.errClass),
          errTypeText(desc.errType),
          desc.description,
          desc.fix,
          desc.batch ? QStringLiteral("是") : QStringLiteral("否")};
}

const QStringList& catalogueHeadings() {
  static const QStringList kHeadings{"错误编码", "字段名称", "错误分类", "错误类型", "错误描述", "修改方案", "批处理"};
  return kHeadings;
}

const QList<int>& catalogueWidths() {
  static const QList<int> kWidths{1000, 1400, 1200, 1000, 4000, 5000, 800};
  return kWidths;
}

int findCodeRow(const QStringList& codes, const QString& text) {
  const QString wanted = text.trimmed();
  // Every string begins with the empty one, so without this test a blank search would find the
  // first code.
  if (wanted.isEmpty()) return -1;
  for (int i = 0; i < codes.size(); ++i)
    if (codes.at(i).startsWith(wanted)) return i;
  return -1;
}

QString enabledCodes(const QStringList& codes, const QList<bool>& ticked) {
  QString enabled;
  // Codes 0204, 0301 and 0502 with ticks yes, no, yes give "0204,0502,"; a tick missing from a
  // short list counts as no.
  for (int i = 0; i < codes.size(); ++i)
    if (ticked.value(i)) enabled += codes.at(i) + u',';
  return enabled;
}

QList<SummaryRow> errorSummary(const CheckList& list, const QList<ErrDesc>& catalogue) {
  QList<SummaryRow> rows;
  QList<int> counts;
  for (const ErrDesc& desc : catalogue) {
    SummaryRow row{desc.code, desc.field, errClassText(desc.errClass), desc.description, {"-", "-", "-"}, {}};
    // Type 2 gives "-", "0", "-". The "-" marks the slots skipped further down, so an entry whose
    // type is outside 1 to 3 is never kept.
    if (desc.errType >= 1 && desc.errType <= 3) row.counts[desc.errType - 1] = QStringLiteral("0");
    rows.append(row);
    counts.append(0);
  }
  const int firstResult = list.delineation() ? 12 : 13;
  for (int r = 0; r < list.rowCount(); ++r) {
    // Writes the expired tick in the same bracketed form as the results, so that one scan counts
    // both.
    QString text =
        list.cell(r, list.expiredColumn()) == CheckList::kTick ? QStringLiteral("项目过期[4000]、") : QString();
    for (int c = firstResult; c < list.columnCount(); ++c) text += list.cell(r, c);
    // In "项目过期[4000]、" the bracket is at index 4 and the code is the four characters from index 5.
    // Each occurrence counts, so a code found twice in one row adds 2.
    for (int at = text.indexOf(u'['); at >= 0; at = text.indexOf(u'[', at + 1)) {
      const QString code = text.mid(at + 1, 4);
      for (int k = 0; k < rows.size(); ++k)
        if (rows[k].code == code) ++counts[k];
    }
  }
  QList<SummaryRow> kept;
  int totals[3] = {0, 0, 0};
  for (int k = 0; k < rows.size(); ++k) {
    SummaryRow row = rows[k];
    bool counted = false;
    for (int t = 0; t < 3; ++t) {
      if (row.counts[t] == u"-") continue;
      row.counts[t] = QString::number(counts[k]);
      totals[t] += counts[k];
      counted = counted || counts[k] != 0;
    }
    // Also protects the division below: an empty list leaves each count at 0 and never gets there.
    // One occurrence in 4 rows gives "25.00%".
    if (!counted) continue;
    row.share = QString::number(100.0 * counts[k] / list.rowCount(), 'f', 2) + u'%';
    kept.append(row);
  }
  kept.append({QStringLiteral("合计"),
               {},
               {},
               {},
               {QString::number(totals[0]), QString::number(totals[1]), QString::number(totals[2])},
               {}});
  return kept;
}

bool listHasErrors(const CheckList& list) {
  // Ends at the first count other than 0; an empty list gives false.
  for (int r = 0; r < list.rowCount(); ++r)
    for (int c = 1; c <= 3; ++c)
      if (vb::val(list.cell(r, c)) != 0) return true;
  return false;
}

}  // namespace veridane::checks
