/*
 * Tests one database record against numbered rules and collects the codes of those that fail in an
 * ErrList. Check_CK_Record and Check_HD_Record set the order of the rules. The helpers above them
 * share a Rules object, which reads the fields, holds the outcome and drops codes that are not
 * enabled. When a counting, case row or overlap lookup fails, the error goes into outcome.result
 * and the check returns there, so the order of the rules also decides which codes are found before
 * a failure.
 */
#include "veridane/checks/RecordChecks.h"

#include "common/core/db/Record.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "veridane/checks/CheckHelpers.h"
#include "veridane/checks/CheckLookups.h"

#include <cmath>

namespace veridane::checks {

namespace {

const QDate kEarliest(1949, 1, 1);

// One record under check: field access in the rules' terms, and the codes it adds.
class Rules {
 public:
  // Stores references, so the context, the record and the error list must outlive this object.
  Rules(const RecordCheckContext& context, const db::Record& record, ErrList& errors)
      : c(context), r(record), e(errors) {}

  QString text(const QString& column) const { return db::FieldText(r, column); }
  bool empty(const QString& column) const { return text(column).isEmpty(); }
  int bytes(const QString& column) const { return strings::AnsiByteLen(text(column)); }
  double number(const QString& column) const { return vb::val(text(column)); }
  bool isNull(const QString& column) const { return r.isNull(column); }
  QDate date(const QString& column) const { return r.date(column); }
  bool on(const char* code) const { return Code_Enabled(c.enabled, QString::fromLatin1(code)); }
  bool anyOn(std::initializer_list<const char*> codes) const {
    for (const char* code : codes)
      if (on(code)) return true;
    return false;
  }
  // The condition is worked out before the call, whether or not the code is enabled. Several rules
  // whose condition needs a lookup therefore ask on() first, which saves the query.
  void add(const char* code, bool when) {
    if (when && on(code)) e.Add_Err_Code(QString::fromLatin1(code));
  }
  // A failed lookup ends the check.
  template <typename T>
  bool failed(const std::optional<T>& value) {
    if (value) return false;
    // A missing value counts as a failure even when lastError reports none. Without the substitute
    // the check would stop early and still return a success.
    outcome.result = c.lookups.lastError.ok ? db::DbResult::failure(QStringLiteral("查询失败")) : c.lookups.lastError;
    return true;
  }

  const RecordCheckContext& c;
  const db::Record& r;
  ErrList& e;
  RecordCheckOutcome outcome;
};

// 0101, 0102 on the table of the work context.
bool serialRules(Rules& x, const QString& table) {
  x.add("0101", x.bytes(schema::kCaseSerial) == 0);
  if (x.empty(schema::kCaseSerial) || !x.on("0102")) return true;
  const auto n = x.c.lookups.serialCount(table, x.text(schema::kCaseSerial));
  if (x.failed(n)) return false;
  // Exactly one row may carry the serial: a count of 0 is reported just like a count of 2.
  x.add("0102", *n != 1);
  return true;
}

// 0203, 0204 and the change and extension rows of a 13-byte licence number.
bool licenceRules(Rules& x, const QString& licence, const QString& kind) {
  x.add("0203", !vb::isNumeric(licence));
  if (x.on("0204")) {
    const auto a = x.c.lookups.licenceCount(schema::kRegisterTable, licence);
    if (x.failed(a)) return false;
    const auto b = x.c.lookups.licenceCount(schema::kArchiveTable, licence);
    if (x.failed(b)) return false;
    // a counts the register and b the archive. One register row with none in the archive passes,
    // as does an empty register with any archive count; two register rows, or one beside an
    // archive row, add 0204.
    x.add("0204", (*a > 1 && *b == 0) || (*a == 1 && *b > 0) || (*a > 1 && *b > 0));
  }
  if (x.isNull(schema::kProjectType) || (kind != u"2" && kind != u"3")) return true;
  const auto rows = x.c.lookups.caseRows(kind == u"2" ? schema::kChangeTable : schema::kExtensionTable, licence);
  if (x.failed(rows)) return false;
  x.add("3501", rows->count == 0);
  // The former licence and archive number come from a found row, so a count of 0 gives 3501 alone.
  if (rows->count > 0) {
    x.add("3502", rows->formerLicence.isEmpty());
    x.add("3503", rows->archiveNo.isEmpty());
  }
  x.add("3504", rows->count > 1);
  return true;
}

// 0401 to 0403.
void projectTypeRules(Rules& x, const QString& licence, const QString& kind) {
  const QString p = x.text(schema::kProjectType);
  const int length = strings::AnsiByteLen(p);
  const double value = vb::val(p);
  // Either the length or the value is enough: a three-byte 120 passes by its value. A text that
  // fails both ends here, and 0402 and 0403 are not tested on it.
  const bool passes = length == 4 || length == 2 || (value >= 10 && value <= 2000);
  x.add("0401", !passes);
  if (!passes) return;
  static const QStringList kKinds{"1", "2", "3", "4", "6"};
  x.add("0402", !kKinds.contains(kind));
  // The ninth character of the licence must repeat the kind; 4 is accepted as well where the kind
  // is 1. A shorter licence gives an empty digit and so 0403.
  const QString typeDigit = licence.mid(8, 1);
  x.add("0403", typeDigit != kind && !(typeDigit == u"4" && kind == u"1"));
}

// 1001 to 1008: the parse and, for a readable area, the geometry and overlap test.
void areaRules(Rules& x, bool geometry, const QString& key) {
  const QString area = x.text(schema::kAreaCoords);
  const AreaStrResult parsed = Check_Area_Str(area);
  // Set whatever the parse found: it tells that the text was parsed, not that the area is valid.
  x.outcome.areaRead = true;
  x.outcome.extent = parsed.extent;
  x.add("1001", parsed.kind == AreaUnreadable);
  x.add("1002", parsed.kind == AreaEmpty);
  x.add("1003", parsed.kind == AreaShortRing);
  x.add("1004", parsed.kind == AreaOutOfRange);
  x.add("1005", parsed.kind == AreaBadValue);
  if (parsed.kind != AreaValid || !geometry || !x.anyOn({"1006", "1007", "1008"})) return;
  const OverlapQuery overlap = [&x](const QString& a, const QString& k, const AreaExtent& extent) {
    return x.c.lookups.overlaps(a, k, extent);
  };
  const std::optional<qint16> flags = Check_Area_Geometry(area, key, parsed.extent, overlap);
  if (x.failed(flags)) return;
  // The flags are decimal digits of one number: 1100 adds 1008 and 1007, while 100 adds only 1007.
  x.add("1008", *flags >= 1000);
  x.add("1007", (*flags / 100) % 10 != 0);
}

bool areaStepRuns(const Rules& x) {
  // 1101 is not added by these rules, but enabling it still runs the parse, which leaves the
  // extent in the outcome.
  return x.anyOn({"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "1101"});
}

// 0901, 0902: only while 0901 is enabled.
void districtRules(Rules& x) {
  if (!x.on("0901")) return;
  x.add("0901", x.empty(schema::kDistrict));
  if (!x.empty(schema::kDistrict) && x.on("0902"))
    x.add("0902", x.c.lookups.codeText(schema::kDistrict, x.text(schema::kDistrict)).isEmpty());
}

void mineralRules(Rules& x) {
  x.add("0801", x.empty(schema::kMainMineral));
  // An unknown mineral is recognised by the text 未知, while the district and economic type rules
  // take an empty text as unknown.
  if (!x.empty(schema::kMainMineral) && x.on("0802"))
    x.add("0802", x.c.lookups.codeText(schema::kMainMineral, x.text(schema::kMainMineral)) == u"未知");
}

void depthRule(Rules& x) {
  // Equal depths are reported too: 100 against 300 passes, 300 against 300 adds the code.
  x.add("1301", x.number("采深下限") >= x.number("采深上限"));
}

bool outsideHistory(const QDate& date, const QDate& today) {
  return date < kEarliest || date > today;
}

// 2201 to 2203, 2301 to 2303 and 2401 to 2403.
void dateRules(Rules& x) {
  if (x.empty(schema::kAcceptDate)) {
    x.add("2201", true);
  } else {
    x.add("2202", !x.isNull("签发时间") && x.date(schema::kAcceptDate) > x.date("签发时间"));
    x.add("2203", outsideHistory(x.date(schema::kAcceptDate), x.c.today));
  }
  const QDate from = x.date(schema::kValidFrom);
  const QDate to = x.date(schema::kValidTo);
  if (x.empty(schema::kValidFrom)) {
    x.add("2301", true);
  } else {
    // The end must lie at least 30 days after the start. An end before the start gives a negative
    // count and is reported as well.
    x.add("2302", !x.isNull(schema::kValidTo) && from.daysTo(to) < 30);
    x.add("2303", outsideHistory(from, x.c.today));
  }
  if (x.empty(schema::kValidTo)) {
    x.add("2401", true);
  } else {
    x.add("2402", !x.isNull(schema::kValidFrom) && from.daysTo(to) < 30);
    // Unlike the acceptance and start dates, the end is not held against today, since a running
    // term ends in the future.
    x.add("2403", to < kEarliest);
  }
}

// 2501/2502 and 6801/6802: the stored term against the validity dates.
void termRules(Rules& x, const char* column, const char* emptyCode, const char* mismatchCode) {
  if (x.empty(column)) {
    x.add(emptyCode, true);
    return;
  }
  if (x.empty(schema::kValidFrom) || x.empty(schema::kValidTo)) return;
  // Both sides are parsed from decimal text, so a stored 2.6 equals a computed 2.6 without a
  // tolerance.
  x.add(mismatchCode, periodTerm(x.date(schema::kValidFrom), x.date(schema::kValidTo)) != x.number(column));
}

void issueRules(Rules& x) {
  if (x.empty("签发时间")) {
    x.add("2601", true);
    return;
  }
  x.add("2602", !x.isNull(schema::kValidFrom) && std::abs(x.date("签发时间").daysTo(x.date(schema::kValidFrom))) > 30);
}

// 5001, 5002: the acquisition of the right.
void acquisitionRules(Rules& x) {
  const QString m = x.text("采矿权取得方式");
  x.add("5001", m.isEmpty());
  const int length = x.bytes("勘查许可证号");
  // An empty number has 0 bytes and is reported too.
  x.add("5002", m == u"探矿权转采矿权" && length != 13 && length != 18);
}

// 0803 and 0703: the codes above the level of a licence whose authority code does not end in 0000.
bool authorityRules(Rules& x, const QString& licence) {
  if (licence.mid(2, 4) == u"0000") return true;
  if (!x.empty(schema::kMainMineral)) {
    const auto code = vb::cLng(vb::val(x.text(schema::kMainMineral)));
    // A value that does not fit the integer type ends the whole check with error 6, and the later
    // rules are not tested.
    if (!code) {
      x.outcome.result = db::DbResult::failure(QStringLiteral("Overflow"), 6);
      return false;
    }
    x.add("0803", Is_Upper_Mineral(*code));
  }
  const double eco = x.number(schema::kEconomicType);
  if (eco != 0) {
    const auto code = vb::cInt(eco);
    if (!code) {
      x.outcome.result = db::DbResult::failure(QStringLiteral("Overflow"), 6);
      return false;
    }
    x.add("0703", Is_Upper_EcoType(*code));
  }
  return true;
}

}  // namespace

double periodTerm(const QDate& from, const QDate& to) {
  // Months are counted by calendar month, ignoring the day, and years come from the days. 1
  // January 2020 to 1 July 2022 is 30 months and 912 days: 912 / 365 = 2.49 gives 2 years, 30 − 24
  // leaves 6, and the text "2.6" becomes the number. Swapped dates give the same term.
  const int months = std::abs((to.year() - from.year()) * 12 + to.month() - from.month());
  const int years = int(std::floor(float(std::abs(from.daysTo(to))) / 365.0f));
  return vb::val(QStringLiteral("%1.%2").arg(years).arg(months - 12 * years));
}

RecordCheckOutcome Check_CK_Record(const RecordCheckContext& context, const db::Record& record, ErrList& errors) {
  errors.Init_Err_List();
  Rules x(context, record, errors);
  const bool registered = context.para.registerKind == 1;
  const QString table = registered ? schema::kRegisterTable : schema::kArchiveTable;
  const QString licence = x.text(schema::kLicenceNo);
  const QString typeText = x.text(schema::kProjectType);
  // The last character but one of the project type: "1020" gives "2".
  const QString kind = typeText.right(2).left(1);

  if (!serialRules(x, context.para.registerKind == 2 ? schema::kDelineationTable : table)) return x.outcome;
  const int licenceBytes = strings::AnsiByteLen(licence);
  x.add("0201", licenceBytes == 0);
  x.add("0202", licenceBytes != 0 && licenceBytes != 13);
  // The lookups by licence run only for a 13-byte number; other lengths are the matter of 0201 and
  // 0202.
  if (licenceBytes == 13 && !licenceRules(x, licence, kind)) return x.outcome;
  x.add("0301", x.empty(schema::kArchiveNo));
  x.add("0302", !x.empty(schema::kArchiveNo) && x.bytes(schema::kArchiveNo) != 13);
  projectTypeRules(x, licence, kind);
  x.add("0501", x.bytes(schema::kMineName) == 0);
  // The name has to be unique only in the register, so the other kinds skip this query.
  if (!x.empty(schema::kMineName) && registered) {
    const auto n = context.lookups.fieldCount(table, schema::kMineName, x.text(schema::kMineName));
    if (x.failed(n)) return x.outcome;
    x.add("0502", *n != 1);
  }
  x.add("0601", x.empty(schema::kApplicant));
  x.add("0701", x.empty(schema::kEconomicType));
  if (!x.empty(schema::kEconomicType) && x.on("0702"))
    x.add("0702", context.lookups.codeText(schema::kEconomicType, x.text(schema::kEconomicType)).isEmpty());
  mineralRules(x);
  districtRules(x);
  if (areaStepRuns(x)) areaRules(x, context.para.registerKind != 0, licence);
  // areaRules returns nothing, so a failed overlap lookup shows only in outcome.result.
  if (!x.outcome.result) return x.outcome;

  x.add("1201", x.number(schema::kMineArea) == 0);
  depthRule(x);
  x.add("1401", x.number("投资额") == 0);
  // Tests the length of the text, not the amount: fewer than 6 bytes are reported.
  x.add("1501", x.bytes("探明地质储量") < 6);
  x.add("1601", x.bytes("设计利用储量") < 6);
  const double mining = x.number("采矿回采率");
  // Both ends are excluded: a rate of exactly 100 is reported.
  x.add("1701", mining <= 0 || mining >= 100);
  const double dressing = x.number("选矿回收率");
  x.add("1801", dressing <= 0 || dressing >= 100);
  x.add("1901", x.number("设计年限") == 0);
  x.add("2001", x.number("设计规模") == 0);
  x.add("2101", x.empty("开采方式"));

  dateRules(x);
  termRules(x, "有效期限", "2501", "2502");
  issueRules(x);
  // Kind 0 is exempt. A term that ends on the cut-off date itself is not reported.
  x.add("4000", context.para.registerKind != 0 && !x.isNull(schema::kValidTo) &&
                    x.date(schema::kValidTo) < context.para.cutOffDate);

  if (!authorityRules(x, licence)) return x.outcome;
  acquisitionRules(x);
  const QString m = x.text("采矿权取得方式");
  const bool sold = m == u"协议出让" || m == u"竞争出让";
  x.add("5003", sold && x.empty(schema::kPriceDisposal));
  x.add("5004", sold && x.number(schema::kPriceDue) == 0);
  x.add("5005", x.number("总储量") == 0);
  return x.outcome;
}

RecordCheckOutcome Check_HD_Record(const RecordCheckContext& context, const db::Record& record, ErrList& errors) {
  errors.Init_Err_List();
  Rules x(context, record, errors);
  const QString table = schema::kDelineationTable;
  if (!serialRules(x, table)) return x.outcome;
  x.add("6001", x.bytes("矿区名称") == 0);
  if (!x.empty("矿区名称")) {
    const auto n = context.lookups.fieldCount(table, QStringLiteral("矿区名称"), x.text("矿区名称"));
    if (x.failed(n)) return x.outcome;
    x.add("6002", *n != 1);
  }
  x.add("0601", x.empty(schema::kApplicant));
  x.add("6101", x.empty("电话"));
  x.add("6201", x.empty("地址"));
  x.add("6301", x.empty("邮编"));
  mineralRules(x);
  districtRules(x);
  // The case serial is the key for the overlap test here, where Check_CK_Record passes the licence
  // number, and the geometry does not depend on the kind.
  if (areaStepRuns(x)) areaRules(x, true, x.text(schema::kCaseSerial));
  if (!x.outcome.result) return x.outcome;
  x.add("1201", x.number(schema::kMineArea) == 0);
  depthRule(x);
  x.add("6401", x.bytes("地质储量") < 6);
  x.add("6501", x.bytes("可采储量") < 6);
  x.add("6601", x.bytes("规划生产能力") < 6);
  x.add("6701", x.number("规划规模") == 0);
  dateRules(x);
  termRules(x, "保留期限", "6801", "6802");
  issueRules(x);
  // Concerns only rows whose licence number is still empty; with a number, an expired term is not
  // reported here.
  x.add("4001", !x.isNull(schema::kValidTo) && x.empty(schema::kLicenceNo) &&
                    x.date(schema::kValidTo) < context.para.cutOffDate);
  acquisitionRules(x);
  x.add("5005", x.number("总储量") == 0);
  return x.outcome;
}

}  // namespace veridane::checks
