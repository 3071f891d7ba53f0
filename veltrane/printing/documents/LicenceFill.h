#pragma once
// The values of the mining licence (采矿许可证, values 1 to 15 of the value list), also taken by the
// licence copy:
//   1 许可证号   2 holder   3 address   4 矿山名称   5 economic type   6 period in capital words
//   7 有效期起 and 8 有效期止 ("yyyy年m月d日")   9 minerals   10 开采方式   11 scale with its unit
//   12 矿区面积 + "平方公里"   13, 14, 15 year, month and day of 签发时间 in Chinese numerals.
// A missing value prints as two blanks ("  "); the date of issue as empty texts.

#include "veltrane/printing/ReportBinding.h"
#include "veltrane/printing/documents/CaseLookups.h"

#include <optional>

namespace documents {

/// A validity period "years.months" (有效期限): the numbers before and after its first point,
/// rounded half to even; a text without a point, or one that starts with it, is years only.
struct PeriodParts {
  int years = 0;
  int months = 0;
};
PeriodParts SplitPeriod(const QString& period);

/// The licence's period words: 伍年 + CR LF + 零陆月 for 5.6, 叁拾年 for 30, 壹拾年 + CR LF +
/// 壹拾壹月 for 10.11, 陆月 for 0.6; "" for 0.
QString LicencePeriodWords(const QString& period);

/// Values 1 to 15 from a case row of any table but the transfer table (table decides whether the
/// scale is 设计规模 or 生产规模). Refuses when the economic type's code is missing from 综合词表.
FillResult FillLicence(db::Connection& registry, const QString& table, const db::Record& caseRow,
                       report::ValueList& values);

/// Values 1 to 15 of a transfer: the licence is made out to the transferee (受让人, 受让人地址,
/// 受让人经济类型); minerals, method and scale come from the registered row of the licence being
/// transferred (none: empty minerals, "  " for method and scale). A licence row that could not be read
/// refuses the print with the driver's message.
FillResult FillTransferLicence(db::Connection& registry, const db::Record& transferRow,
                               const db::ReadResult<std::optional<db::Record>>& licenceRow, report::ValueList& values);

}  // namespace documents
