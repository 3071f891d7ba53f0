// The record checks on records built in memory, their lookups answered by a fake: the code order
// of an empty record, and one table row per rule boundary.
#include "common/core/db/Record.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/RecordChecks.h"

#include <gtest/gtest.h>
#include <map>

using namespace veridane;

using namespace checks;

namespace {

// Runs the record checks without a database: FakeLookups answers from maps that a test fills, and
// Bench bundles it with the enabled codes and the parameters. A test builds a record, either all
// null or filled with passing values, changes a few columns or lookup answers, and hands it to ck
// or hd. These return the codes found in the order the checks report them, and the tests compare
// that whole sequence, so an extra or misplaced code fails as surely as an absent one.
class FakeLookups : public CheckLookups {
 public:
  std::map<QString, int> serials;     // "table|serial"
  std::map<QString, int> licences;    // "table|licence"
  std::map<QString, int> fields;      // "table|field|value"
  std::map<QString, CaseRows> cases;  // "table|licence"
  std::map<QString, QString> codes;   // "field|value"; absent: "" (未知 for 开采主矿种)
  bool overlap = false;

  // The default of 1 stands for the record itself, so a serial number is unique unless a test
  // enters 2.
  std::optional<int> serialCount(const QString& t, const QString& s) override { return get(serials, t + '|' + s, 1); }
  std::optional<int> licenceCount(const QString& t, const QString& l) override { return get(licences, t + '|' + l, 0); }
  // Here too the value counts its own record: 1 means unique, and 2 brings the duplicate codes
  // 0502 or 6002.
  std::optional<int> fieldCount(const QString& t, const QString& f, const QString& v) override {
    return get(fields, t + '|' + f + '|' + v, 1);
  }
  std::optional<CaseRows> caseRows(const QString& t, const QString& l) override {
    const auto it = cases.find(t + '|' + l);
    // An absent key gives an empty CaseRows and not an empty optional: the query worked and found
    // no row, which is what leads to 3501.
    return it == cases.end() ? CaseRows{} : it->second;
  }
  QString codeText(const QString& f, const QString& v) override {
    const auto it = codes.find(f + '|' + v);
    if (it != codes.end()) return it->second;
    // An unlisted mineral comes back as the text 未知 and not as an empty one, so the rule has to
    // recognise that word; mineral 99999 then gives 0802.
    return f == u"开采主矿种" ? QStringLiteral("未知") : QString();
  }
  // The arguments are ignored; a test switches the answer for the whole record.
  std::optional<bool> overlaps(const QString&, const QString&, const AreaExtent&) override { return overlap; }

 private:
  static int get(const std::map<QString, int>& m, const QString& key, int otherwise) {
    const auto it = m.find(key);
    return it == m.end() ? otherwise : it->second;
  }
};

// Every code of the catalogue enabled.
QString allCodes() {
  // Each code is followed by a comma, the last one included. A test can therefore switch a code
  // off by removing its four digits together with the comma.
  QString enabled;
  for (const char* code :
       {"0101", "0102", "0201", "0202", "0203", "0204", "0301", "0302", "0401", "0402", "0403", "0501", "0502",
        "0601", "0701", "0702", "0703", "0801", "0802", "0803", "0901", "0902", "1001", "1002", "1003", "1004",
        "1005", "1006", "1007", "1008", "1101", "1201", "1301", "1401", "1501", "1601", "1701", "1801", "1901",
        "2001", "2101", "2201", "2202", "2203", "2301", "2302", "2303", "2401", "2402", "2403", "2501", "2502",
        "2601", "2602", "3501", "3502", "3503", "3504", "4000", "4001", "5001", "5002", "5003", "5004", "5005",
        "6001", "6002", "6101", "6201", "6301", "6401", "6501", "6601", "6701", "6801", "6802"})
    enabled += QLatin1String(code) + u',';
  return enabled;
}

// Takes the columns from the schema, so the record has each column of the real table, all of them
// null.
db::Record nullRecord(const QString& table) {
  const QStringList names = db::schemaTable(table)->columnNames();
  return db::Record(std::make_shared<db::Fields>(names), std::vector<QVariant>(size_t(names.size())));
}

void set(db::Record& record, const QString& column, const QVariant& value) {
  const int position = record.fields().indexOf(column);
  // A misspelt column name is reported here and the function returns before a position of -1 is
  // used. Only this helper is left; the calling test runs on.
  ASSERT_GE(position, 0) << column.toStdString();
  record.setValue(position, value);
}

// A square of 10 minutes a side: 113.1000 is packed degrees and means 113 degrees 10 minutes.
const QString kSquare =
    QStringLiteral("1,4,1,113.0000,40.0000,2,113.1000,40.0000,3,113.1000,40.1000,4,113.0000,40.1000,,,,1,");

// A register record that passes every rule.
db::Record cleanRecord() {
  db::Record r = nullRecord(schema::kRegisterTable);
  // The values depend on one another. Validity from 2000-01-10 to 2030-01-10 matches the term 30
  // and ends after the cut-off date of the bench. The licence has 13 digits, and its ninth, 1,
  // fits project type 1010. Changing one of these alone can bring out codes of another rule.
  const std::pair<const char*, QVariant> values[] = {
      {"申请序号", 7},
      {"许可证号", "1101000110001"},
      {"项目档案号", "1101000110001"},
      {"项目类型", "1010"},
      {"矿山名称", "清河煤矿"},
      {"申请人", "清河矿业公司"},
      {"经济类型", "1"},
      {"开采主矿种", "12001"},
      {"所在行政区", "110101"},
      {"区域坐标", kSquare},
      {"矿区面积", 1.5},
      {"采深上限", 800},
      {"采深下限", 500},
      {"投资额", 100},
      {"探明地质储量", "123456"},
      {"设计利用储量", "123456"},
      {"采矿回采率", 80},
      {"选矿回收率", 90},
      {"设计年限", 10},
      {"设计规模", 5},
      {"开采方式", "1"},
      {"受理日期", QDate(2000, 1, 1)},
      {"签发时间", QDate(2000, 1, 10)},
      {"有效期起", QDate(2000, 1, 10)},
      {"有效期止", QDate(2030, 1, 10)},
      {"有效期限", "30"},
      {"采矿权取得方式", "无偿"},
      {"总储量", 1000},
  };
  for (const auto& [column, value] : values) set(r, QString::fromUtf8(column), value);
  return r;
}

struct Bench {
  FakeLookups lookups;
  QString enabled = allCodes();
  CheckPara para;
  Bench() {
    para.registerKind = 1;
    // The same fixed day is also handed to the checks in ck and hd, so that expiry does not depend
    // on when the tests run.
    para.cutOffDate = QDate(2020, 6, 1);
    // These three entries cover the codes used by the clean record. A test that sets another
    // economic type, mineral or district must add its text, or the code counts as unknown.
    lookups.codes[QStringLiteral("经济类型|1")] = QStringLiteral("国有");
    lookups.codes[QStringLiteral("开采主矿种|12001")] = QStringLiteral("煤");
    lookups.codes[QStringLiteral("所在行政区|110101")] = QStringLiteral("东城区");
  }
  // Each call starts with an empty error list, so a record can be checked repeatedly on one bench.
  QStringList ck(const db::Record& r) {
    ErrList errors;
    const RecordCheckContext context{enabled, para, lookups, QDate(2020, 6, 1)};
    EXPECT_TRUE(Check_CK_Record(context, r, errors).result.ok);
    return errors.gErrFound;
  }
  // The bench starts with register kind 1; a test of delineation records sets it to 2 before
  // calling this.
  QStringList hd(const db::Record& r) {
    ErrList errors;
    const RecordCheckContext context{enabled, para, lookups, QDate(2020, 6, 1)};
    EXPECT_TRUE(Check_HD_Record(context, r, errors).result.ok);
    return errors.gErrFound;
  }
};

}  // namespace

TEST(RecordChecks, AnEmptyRegisterRecordGivesTheCodesInRuleOrder) {
  Bench s;
  // An empty field brings only the code for its absence: 0201 appears, but none of 0202 to 0204.
  // Without an end date there is no expiry code 4000 either.
  EXPECT_EQ(s.ck(nullRecord(schema::kRegisterTable)).join(u' '),
            "0101 0201 0301 0401 0501 0601 0701 0801 0901 1002 1201 1301 1401 1501 1601 1701 1801 1901 2001 "
            "2101 2201 2301 2401 2501 2601 5001 5005");
}

TEST(RecordChecks, AnEmptyDelineationRecordGivesTheCodesInRuleOrder) {
  Bench s;
  s.para.registerKind = 2;
  // The delineation rules have codes of their own between the shown common ones, such as 6001 and
  // 6101, and ask for neither licence nor archive number: no code from 02 to 04 appears.
  EXPECT_EQ(s.hd(nullRecord(schema::kDelineationTable)).join(u' '),
            "0101 6001 0601 6101 6201 6301 0801 0901 1002 1201 1301 6401 6501 6601 6701 2201 2301 2401 6801 "
            "2601 5001 5005");
}

TEST(RecordChecks, ACleanRecordHasNoCode) {
  Bench s;
  EXPECT_TRUE(s.ck(cleanRecord()).isEmpty()) << s.ck(cleanRecord()).join(u' ').toStdString();
}

namespace {

// The values replace those of a passing record. An empty codes text means that the change must
// still pass, which marks the allowed side of a boundary.
struct RuleCase {
  const char* name;
  std::vector<std::pair<const char*, QVariant>> values;
  const char* codes;  // the codes found, blank-separated
  std::function<void(Bench&)> prepare = {};
};

}  // namespace

// The ninth digit of the licence has to fit the project type: 1101000120001 has a 2 there and goes
// with 1020 or 20, but gives 0403 with 1010. A 4 is accepted with 1010 as well as with 1040.
TEST(RecordChecks, EachRuleBoundaryOfTheRegister) {
  // Many cases come in pairs around a limit: a recovery rate of 99.5 passes and 100 gives 1701;
  // mineral 52404 gives 0803 and 52405 does not. Economic type 19 gives 0703 under a licence
  // starting 1101, but passes under one starting 1100. Some changes break several rules: issue on
  // 1999-12-10 is 31 days before validity, hence 2602, and also before acceptance on 2000-01-01,
  // hence 2202.
  const RuleCase cases[] = {
      {"licence of 12 bytes", {{"许可证号", "110100011000"}}, "0202"},
      {"licence with a letter", {{"许可证号", "11010001A0001"}}, "0203 0403"},
      {"licence twice in the register",
       {{"许可证号", "1101000110001"}},
       "0204",
       [](Bench& s) { s.lookups.licences[QStringLiteral("采矿申请登记|1101000110001")] = 2; }},
      {"licence once in each table",
       {},
       "0204",
       [](Bench& s) {
         // Register and archive are added up: one in each makes two and gives 0204, while the
         // single archive entry of the next case passes.
         s.lookups.licences[QStringLiteral("采矿申请登记|1101000110001")] = 1;
         s.lookups.licences[QStringLiteral("项目档案|1101000110001")] = 1;
       }},
      {"licence only in the archive",
       {},
       "",
       [](Bench& s) { s.lookups.licences[QStringLiteral("项目档案|1101000110001")] = 1; }},
      {"change without its row", {{"项目类型", "1020"}, {"许可证号", "1101000120001"}}, "3501"},
      {"change with two rows, one without former licence",
       {{"项目类型", "1020"}, {"许可证号", "1101000120001"}},
       "3502 3504",
       [](Bench& s) {
         // Two rows give 3502 and the empty former licence gives 3504; the archive number is
         // filled, so 3503 stays away.
         s.lookups.cases[QStringLiteral("采矿变更登记|1101000120001")] = {2, "", "1101000110001"};
       }},
      {"extension row without archive number",
       {{"项目类型", "1030"}, {"许可证号", "1101000130001"}},
       "3503",
       [](Bench& s) {
         // The mirror case: one row with a former licence, but an empty archive number, gives 3503
         // alone.
         s.lookups.cases[QStringLiteral("采矿延续登记|1101000130001")] = {1, "1101000110001", ""};
       }},
      {"licence exchange makes no change query", {{"项目类型", "1040"}, {"许可证号", "1101000140001"}}, ""},
      {"type 4 licence for a new right", {{"许可证号", "1101000140001"}}, ""},
      {"type 2 licence for a new right", {{"许可证号", "1101000120001"}}, "0403"},
      {"archive number of 12 bytes", {{"项目档案号", "110100011000"}}, "0302"},
      {"project type of one digit", {{"项目类型", "5"}}, "0401"},
      {"project type 2500", {{"项目类型", "2500"}}, "0402 0403"},
      {"project type 20 with a change row",
       {{"项目类型", "20"}, {"许可证号", "1101000120001"}},
       "",
       [](Bench& s) {
         // One row with both texts filled is enough; what they say is not checked against
         // anything.
         s.lookups.cases[QStringLiteral("采矿变更登记|1101000120001")] = {1, "x", "y"};
       }},
      {"duplicate mine name",
       {},
       "0502",
       [](Bench& s) { s.lookups.fields[QStringLiteral("采矿申请登记|矿山名称|清河煤矿")] = 2; }},
      {"duplicate 申请序号", {}, "0102", [](Bench& s) { s.lookups.serials[QStringLiteral("采矿申请登记|7")] = 2; }},
      {"unknown economic type", {{"经济类型", "99"}}, "0702"},
      {"unknown mineral", {{"开采主矿种", "99999"}}, "0802"},
      {"unknown district", {{"所在行政区", "990000"}}, "0902"},
      {"unknown district with 0901 off",
       {{"所在行政区", "990000"}},
       "",
       [](Bench& s) { s.enabled.remove(QStringLiteral("0901,")); }},
      {"ring of two points", {{"区域坐标", "1,2,1,113.0000,40.0000,2,113.1000,40.0000,,,,1,"}}, "1003"},
      {"overlap found", {}, "1008", [](Bench& s) { s.lookups.overlap = true; }},
      {"crossing edges",
       {{"区域坐标", "1,4,1,113.0000,40.0000,2,113.1000,40.1000,3,113.1000,40.0000,4,113.0000,40.1000,,,,1,"}},
       "1007"},
      {"depth range reversed", {{"采深下限", 800}}, "1301"},
      {"recovery rate 100", {{"采矿回采率", 100}}, "1701"},
      {"recovery rate 99.5", {{"采矿回采率", 99.5}}, ""},
      {"recovery rate text", {{"采矿回采率", "abc"}}, "1701"},
      {"reserves of five bytes", {{"探明地质储量", "12345"}}, "1501"},
      {"accepted after issue", {{"受理日期", QDate(2000, 2, 1)}}, "2202"},
      {"accepted before 1949", {{"受理日期", QDate(1948, 12, 31)}}, "2203"},
      {"validity of 29 days", {{"有效期止", QDate(2000, 2, 7)}, {"有效期限", "0.1"}}, "2302 2402 4000"},
      {"term 10.5 for ten years",
       {{"有效期起", QDate(2000, 1, 1)},
        {"有效期止", QDate(2010, 1, 1)},
        {"签发时间", QDate(2000, 1, 1)},
        {"有效期限", "10.5"}},
       "2502 4000"},
      {"term 10 for ten years",
       {{"有效期起", QDate(2000, 1, 1)},
        {"有效期止", QDate(2010, 1, 1)},
        {"签发时间", QDate(2000, 1, 1)},
        {"有效期限", "10"}},
       "4000"},
      {"issue 31 days before validity", {{"签发时间", QDate(1999, 12, 10)}}, "2202 2602"},
      {"main mineral above the level",
       {{"开采主矿种", "52404"}},
       "0803",
       [](Bench& s) { s.lookups.codes[QStringLiteral("开采主矿种|52404")] = QStringLiteral("金"); }},
      {"main mineral 52405",
       {{"开采主矿种", "52405"}},
       "",
       [](Bench& s) { s.lookups.codes[QStringLiteral("开采主矿种|52405")] = QStringLiteral("某"); }},
      {"provincial licence may hold upper codes",
       {{"许可证号", "1100000110001"}, {"项目档案号", "1100000110001"}, {"经济类型", "19"}},
       "",
       [](Bench& s) { s.lookups.codes[QStringLiteral("经济类型|19")] = QStringLiteral("外资"); }},
      {"economic type 19 at a local authority",
       {{"经济类型", "19"}},
       "0703",
       [](Bench& s) { s.lookups.codes[QStringLiteral("经济类型|19")] = QStringLiteral("外资"); }},
      {"economic type 20",
       {{"经济类型", "20"}},
       "",
       [](Bench& s) { s.lookups.codes[QStringLiteral("经济类型|20")] = QStringLiteral("其他"); }},
      {"exploration transfer without its licence", {{"采矿权取得方式", "探矿权转采矿权"}}, "5002"},
      {"exploration transfer with 18 bytes",
       {{"采矿权取得方式", "探矿权转采矿权"}, {"勘查许可证号", "123456789012345678"}},
       ""},
      {"sale without price", {{"采矿权取得方式", "协议出让"}}, "5003 5004"},
      {"no total reserves", {{"总储量", 0}}, "5005"},
  };
  for (const RuleCase& c : cases) {
    // A new bench for each case keeps prepared lookups and switched-off codes from reaching the
    // next one.
    Bench s;
    if (c.prepare) c.prepare(s);
    db::Record r = cleanRecord();
    // Applied on top of the clean record, so columns a case does not name keep their passing
    // values.
    for (const auto& [column, value] : c.values) set(r, QString::fromUtf8(column), value);
    EXPECT_EQ(s.ck(r).join(u' ').toStdString(), c.codes) << c.name;
  }
}

TEST(RecordChecks, TheArchiveSkipsGeometryExpiryAndTheNameCount) {
  Bench s;
  // Kind 0 selects the archive. Each condition set up below gives a code for a register record:
  // the overlap 1008, the second name 0502, the crossing edges 1007 and the end date 4000.
  s.para.registerKind = 0;
  s.lookups.overlap = true;
  s.lookups.fields[QStringLiteral("项目档案|矿山名称|清河煤矿")] = 2;
  // The term is shortened to 10 together with the end date. Left at 30 it would no longer match
  // the period and would bring in a term code, which has nothing to do with expiry.
  db::Record r = cleanRecord();
  set(r, QStringLiteral("有效期止"), QDate(2010, 1, 10));
  set(r, QStringLiteral("有效期限"), "10");
  set(r, QStringLiteral("区域坐标"),
      "1,4,1,113.0000,40.0000,2,113.1000,40.1000,3,113.1000,40.0000,4,113.0000,40.1000,,,,1,");
  EXPECT_TRUE(s.ck(r).isEmpty()) << s.ck(r).join(u' ').toStdString();
}

TEST(RecordChecks, DelineationRules) {
  // Expiry counts only while no licence has been issued: the same end date of 2004-01-01 passes
  // with a licence and gives 4001 without one. The case ending 2021-01-01 lies after the cut-off
  // date, and its term of 20 is set to match the longer period.
  const RuleCase cases[] = {
      {"licence present, lapsed", {{"许可证号", "1101000110001"}, {"有效期止", QDate(2004, 1, 1)}}, ""},
      {"no licence, lapsed", {{"许可证号", QVariant()}, {"有效期止", QDate(2004, 1, 1)}}, "4001"},
      {"no licence, not lapsed", {{"许可证号", QVariant()}, {"有效期止", QDate(2021, 1, 1)}, {"保留期限", "20"}}, ""},
      {"term 3 for three years and six months", {{"有效期止", QDate(2004, 7, 1)}}, "6802"},
      {"same name twice",
       {},
       "6002",
       [](Bench& s) { s.lookups.fields[QStringLiteral("划定矿区范围|矿区名称|北山矿区")] = 2; }},
  };
  for (const RuleCase& c : cases) {
    Bench s;
    // The kind is set before prepare runs, so a case could still change it.
    s.para.registerKind = 2;
    if (c.prepare) c.prepare(s);
    db::Record r = nullRecord(schema::kDelineationTable);
    // Passing values for a delineation record. The period from 2001-01-01 to 2004-01-01 fits the
    // term 3, and the licence number keeps the lapsed period from being reported.
    const std::pair<const char*, QVariant> base[] = {{"申请序号", 3},
                                                     {"矿区名称", "北山矿区"},
                                                     {"申请人", "北山公司"},
                                                     {"电话", "1"},
                                                     {"地址", "北山"},
                                                     {"邮编", "100000"},
                                                     {"开采主矿种", "12001"},
                                                     {"所在行政区", "110101"},
                                                     {"区域坐标", kSquare},
                                                     {"矿区面积", 1},
                                                     {"采深上限", 9},
                                                     {"采深下限", 1},
                                                     {"地质储量", "123456"},
                                                     {"可采储量", "123456"},
                                                     {"规划生产能力", "123456"},
                                                     {"规划规模", 1},
                                                     {"受理日期", QDate(2001, 1, 1)},
                                                     {"签发时间", QDate(2001, 1, 1)},
                                                     {"有效期起", QDate(2001, 1, 1)},
                                                     {"有效期止", QDate(2004, 1, 1)},
                                                     {"保留期限", "3"},
                                                     {"采矿权取得方式", "无偿"},
                                                     {"总储量", 1},
                                                     {"许可证号", "1101000110001"}};
    for (const auto& [column, value] : base) set(r, QString::fromUtf8(column), value);
    // Must follow the base values, since it overrides them; an empty QVariant turns the licence
    // back to null.
    for (const auto& [column, value] : c.values) set(r, QString::fromUtf8(column), value);
    EXPECT_EQ(s.hd(r).join(u' ').toStdString(), c.codes) << c.name;
  }
}

TEST(RecordChecks, PeriodTermIsYearsAndMonths) {
  EXPECT_EQ(periodTerm(QDate(2000, 1, 1), QDate(2010, 1, 1)), 10);
  // The months stand as tenths and not as a fraction of a year: three years and six months give
  // 3.6, not 3.5. That is why a stated term of 3 fails for this period with 6802.
  EXPECT_DOUBLE_EQ(periodTerm(QDate(2001, 1, 1), QDate(2004, 7, 1)), 3.6);
  // The order of the two dates does not matter; the result is not negative when they are swapped.
  EXPECT_DOUBLE_EQ(periodTerm(QDate(2004, 7, 1), QDate(2001, 1, 1)), 3.6);
}
