// The check run end to end on a register of the test's own, on SQLite and on the PostgreSQL test
// server: the list query, the ticked rows, the per-record queries with their values bound, and the
// result texts from the shipped catalogue.
#include "support/Reads.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/db/SchemaSql.h"
#include "forms/shell/ShellSession.h"
#include "veridane/checks/CheckList.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/checks/CheckRun.h"
#include "veridane/checks/LoadedCheckLookups.h"
#include "veridane/checks/LoadedOverlapRows.h"
#include "veridane/checks/OverlapSearch.h"

#include <gtest/gtest.h>

#include <thread>

using namespace veridane;

using namespace checks;

namespace {

// A square ring in packed degrees from (x0, y0) to (x1, y1).
QString squareArea(double x0, double y0, double x1, double y1) {
  // Four decimals hold packed minutes and seconds: 113.06 becomes 113.0600, which is 113°06′00″.
  // From (113.0, 40.0) to (113.06, 40.06) the numbered corners read 1,113.0000,40.0000,
  // 2,113.0600,40.0000, 3,113.0600,40.0600 and 4,113.0000,40.0600.
  const auto v = [](double d) { return QString::number(d, 'f', 4); };
  return QStringLiteral("1,4,1,%1,%2,2,%3,%2,3,%3,%4,4,%1,%4,100,50,,1,").arg(v(x0), v(y0), v(x1), v(y1));
}

// Runs each test once per engine on a newly created schema, with the error catalogue loaded from
// the parameter file. A test first adds its register rows, then calls fillAndTick, which leaves
// the list and the query that filled it in the fixture; Run_Checks needs both. Tests that lend
// conn to a session move it back at the end.
class CheckRunTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.copyStaged(QStringLiteral("数据核查参数.sys")));
    ASSERT_TRUE(Load_Check_Para(checks, folder.path()).ok);
    if (GetParam() == TestEngine::SQLite) {
      TestDatabase opened = openTestDatabase(TestEngine::SQLite, dir);
      conn = std::move(opened.connection);
    } else {
      server.open(QStringLiteral("CHECKRUN"), conn);
      // Without a connection there is nothing to create the schema on, and the dereference below
      // would be invalid.
      if (!conn) return;
    }
    ASSERT_TRUE(db::createSchema(*conn).ok);
  }
  void TearDown() override {
    // The connection goes before the schema it was using is dropped.
    conn.reset();
    server.drop();
  }
  void addRight(int serial, const QString& licence, const QString& name) {
    ASSERT_TRUE(conn->insertRow("采矿申请登记",
                                {"申请序号", "许可证号", "项目档案号", "项目类型", "矿山名称", "申请人"},
                                {serial, licence, licence, 1010, name, QStringLiteral("某公司")})
                    .ok);
  }
  // Duplicate names and licences, change rows, districts, overlaps over the own tables, rows without
  // a stored extent or with its ends swapped, and an area with a bad value.
  void addMixedRegister() {
    struct Row {
      int serial;
      const char* licence;
      int type;
      const char* name;
      QString area;
      QVariantList box;  // 东经起, 东经止, 北纬起, 北纬止
    };
    const QVariant null;
    // The areas are in packed degrees, the boxes in decimal degrees: row 3 ends at 113.1, or
    // 113°10′, which is 113.1667 in its box. Rows 2 and 3 share a name, rows 2 and 8 a licence.
    // Row 4 has its box ends swapped, row 5 lacks two of them and row 8 all four. Row 7 has the
    // text x in place of a coordinate.
    const Row rows[] = {
        {1, "1101000120001", 1020, "甲矿", squareArea(113.0, 40.0, 113.06, 40.06), {113.0, 113.1, 40.0, 40.1}},
        {2, "1101000110002", 1010, "O'乙矿", squareArea(113.03, 40.03, 113.09, 40.09), {113.05, 113.15, 40.05, 40.15}},
        {3, "1101000110003", 1010, "O'乙矿", squareArea(113.06, 40.0, 113.1, 40.06), {113.1, 113.1667, 40.0, 40.1}},
        {4, "1101000110004", 1010, "丁矿", squareArea(113.02, 40.02, 113.04, 40.04), {113.05, 113.03, 40.05, 40.03}},
        {5, "1101000110005", 1010, "戊矿", squareArea(113.01, 40.01, 113.02, 40.02), {null, 113.03, 40.0, null}},
        {6, "1101000130006", 1030, "己矿", squareArea(114.0, 41.0, 114.01, 41.01), {114.0, 114.0167, 41.0, 41.0167}},
        {7,
         "1101000110001",
         1010,
         "庚矿",
         QStringLiteral("1,4,1,113.0,40.0,2,x,40.0,3,1,1,4,1,1,,,,1,"),
         {100.0, 100.1, 20.0, 20.1}},
        {8, "1101000110002", 1010, "辛矿", squareArea(115.0, 30.0, 115.01, 30.01), {null, null, null, null}},
    };
    for (const Row& r : rows) {
      // Odd serials get district 110101, which is added to the code table below; even ones get
      // 999999, which is not in it.
      const db::DbResult added =
          conn->insertRow("采矿申请登记",
                          {"申请序号", "许可证号", "项目档案号", "项目类型", "矿山名称", "申请人", "区域坐标", "东经起",
                           "东经止", "北纬起", "北纬止", "所在行政区", "开采主矿种"},
                          {r.serial, r.licence, r.licence, r.type, r.name, "某公司", r.area, r.box[0], r.box[1],
                           r.box[2], r.box[3], r.serial % 2 ? "110101" : "999999", 11001});
      ASSERT_TRUE(added.ok) << added.message.toStdString();
    }
    ASSERT_TRUE(conn->insertRow("行政区代码", {"代码", "名称"}, {"110101", "东城区"}).ok);
    // Both change rows carry the licence of right 1. This one has an empty 原许可证号, the next one
    // leaves that column out and has a 项目档案号 instead.
    ASSERT_TRUE(conn->insertRow("采矿变更登记", {"申请序号", "许可证号", "原许可证号"}, {11, "1101000120001", ""}).ok);
    ASSERT_TRUE(
        conn->insertRow("采矿变更登记", {"申请序号", "许可证号", "项目档案号"}, {12, "1101000120001", "A1"}).ok);
    // The delineated area spans 113°00′ to 113°05′ and 40°00′ to 40°05′, so it overlaps rights 1,
    // 2, 4 and 5 from another table.
    ASSERT_TRUE(
        conn->insertRow(
                "划定矿区范围",
                {"申请序号", "许可证号", "矿区名称", "区域坐标", "东经起", "东经止", "北纬起", "北纬止"},
                {21, "1101000110004", "划定甲", squareArea(113.0, 40.0, 113.05, 40.05), 113.0, 113.1, 40.0, 40.1})
            .ok);
  }
  static CheckPara registeredUpTo2020() {
    CheckPara para;
    para.registerKind = 1;
    para.cutOffDate = QDate(2020, 1, 1);
    return para;
  }
  // The list filled by the list query, every row ticked.
  void fillAndTick(const CheckPara& para) {
    // Tests call this repeatedly on the same list, and nothing else here empties it; the expected
    // row counts rely on setKind starting it afresh.
    list.setKind(para.registerKind);
    // Kept in the fixture because Run_Checks is given the same query again, to read the records
    // behind the rows.
    query = projectListQuery(para, QStringLiteral("110100 某局"));
    ASSERT_TRUE(conn->forEachRow(query.sql, query.params,
                                 [&](const db::Record& r) {
                                   list.appendRecord(r, ",", para.cutOffDate, [](const QString&) { return QString(); });
                                   return true;
                                 })
                    .ok);
    for (int r = 0; r < list.rowCount(); ++r) list.setTicked(r, true);
  }

  TempProgramFolder folder;
  QTemporaryDir dir;
  CheckState checks;
  PrivateServerSchema server;
  std::unique_ptr<db::Connection> conn;
  CheckList list;
  BoundSql query;
};

}  // namespace

TEST_P(CheckRunTest, ChecksTheTickedRowsWithTheirValuesBound) {
  // Records 1 and 2 share a licence, records 2 and 3 a name. The apostrophe in the first name
  // would break a statement that had the name pasted in.
  addRight(1, "1101000110001", "O'Brien矿");
  addRight(2, "1101000110001", "乙矿");
  addRight(3, "1101000110003", "乙矿");
  forms::ShellSession session;
  DbCheckLookups lookups(*conn, session);
  CheckPara para;
  para.registerKind = 1;
  para.cutOffDate = QDate(2020, 1, 1);
  fillAndTick(para);
  ASSERT_EQ(list.rowCount(), 3);
  const RecordCheckContext context{checks.gErrEnabled, para, lookups};
  QStringList failures;
  CheckRunHooks hooks;
  // Run_Checks can return ok although the query of a single check failed, so those failures are
  // collected and tested apart from its result.
  hooks.failed = [&](const db::DbResult& f, const QString& source) { failures << source + ": " + f.message; };
  ASSERT_TRUE(Run_Checks(*conn, query, list, context, checks.gErrCatalog, hooks).ok);
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

  // Rows 0 and 1 share the licence: both show the first record's results (the apostrophe name).
  EXPECT_EQ(list.row(0).mid(1, 3), list.row(1).mid(1, 3));
  // Row 1's own name is held twice as well, yet 0502 is missing from its cell, because it shows
  // the results of the first record with its licence.
  EXPECT_EQ(list.cell(0, 16), "许可证号[0204]") << list.cell(0, 16).toStdString();
  EXPECT_EQ(list.cell(1, 16), list.cell(0, 16));
  // Row 2's name is held twice in the register.
  EXPECT_EQ(list.cell(2, 16), "矿山名称[0502]") << list.cell(2, 16).toStdString();
  // addRight stores no 经济类型. The comparison covers the start of the cell alone, leaving room for
  // further findings behind it.
  EXPECT_TRUE(list.cell(0, 13).startsWith("经济类型[0701]")) << list.cell(0, 13).toStdString();
}

TEST_P(CheckRunTest, ARowWhoseRecordIsGoneKeepsItsCells) {
  addRight(1, "1101000110001", "甲矿");
  forms::ShellSession session;
  DbCheckLookups lookups(*conn, session);
  CheckPara para;
  para.registerKind = 1;
  fillAndTick(para);
  // The list is filled already, so its row stays ticked while the query no longer finds a record
  // for it.
  ASSERT_TRUE(conn->execute("delete from 采矿申请登记").ok);
  list.setCell(0, 13, "earlier");
  const RecordCheckContext context{checks.gErrEnabled, para, lookups};
  int done = 0;
  CheckRunHooks hooks;
  hooks.progress = [&](int n) { done = n; };
  ASSERT_TRUE(Run_Checks(*conn, query, list, context, checks.gErrCatalog, hooks).ok);
  EXPECT_EQ(list.cell(0, 13), "earlier");
  // The row counts as progress although there was nothing to check.
  EXPECT_EQ(done, 1);
}

TEST_P(CheckRunTest, FiltersSelectByBoundValues) {
  addRight(1, "1101000110001", "甲矿");
  addRight(2, "1101000120002", "乙矿");
  // The address is itself a piece of SQL. Bound as a value it equals record 1's address alone;
  // pasted between quotes it would make the condition true for both records.
  ASSERT_TRUE(conn->execute("update 采矿申请登记 set 地址=?, 签发时间=? where 申请序号=1",
                            {QStringLiteral("x' or '1'='1"), QDate(2004, 12, 31)})
                  .ok);
  ASSERT_TRUE(conn->execute("update 采矿申请登记 set 项目类型=1020, 地址='北路', 签发时间=? where 申请序号=2",
                            {QDate(2005, 1, 9)})
                  .ok);
  // The filter value 2 stands for the stored type 1020, so it selects record 2, and 不等于 leaves
  // record 1 with 1010. 小于 leaves out record 2, which is dated on the limit itself, while 介于
  // includes both end dates. The dates come with hyphens or slashes and without leading zeros.
  struct Case {
    const char* item;
    const char* relation;
    QString value1, value2;
    QStringList serials;
  } cases[] = {
      {"地址", "等于", "x' or '1'='1", {}, {"1"}},
      {"地址", "包含", "'1'", {}, {"1"}},
      {"地址", "包含", "路", {}, {"2"}},
      {"项目类型", "等于", "2", {}, {"2"}},
      {"项目类型", "不等于", "2", {}, {"1"}},
      {"签发时间", "小于", "2005-1-9", {}, {"1"}},
      {"签发时间", "介于", "2004/12/31", "2005/1/9", {"1", "2"}},
  };
  for (const Case& c : cases) {
    CheckPara para;
    para.registerKind = 1;
    para.filterItem = QString::fromUtf8(c.item);
    para.filterRelation = QString::fromUtf8(c.relation);
    para.filterValue1 = c.value1;
    para.filterValue2 = c.value2;
    fillAndTick(para);
    QStringList serials;
    for (int r = 0; r < list.rowCount(); ++r) serials << list.cell(r, 4);
    EXPECT_EQ(serials, c.serials) << c.item << ' ' << c.relation << ' ' << c.value1.toStdString();
  }
}

namespace {

// The outcome of checking all records in one way. Both lists are indexed by the record's position
// in the recordset, so two roads can be compared entry by entry.
struct Road {
  QList<QStringList> codes;        // per record
  QList<QStringList> overlapping;  // per record: the serials of the overlap list
};

}  // namespace

TEST_P(CheckRunTest, TheLoadedRoadGivesTheCodesOfThePerRecordQueries) {
  addMixedRegister();
  forms::ShellSession session;
  const CheckPara para = registeredUpTo2020();
  fillAndTick(para);
  // Read while conn still holds the connection; it is moved into the session below.
  const db::Recordset records = readRows(conn->query(query.sql, query.params));
  ASSERT_EQ(records.rowCount(), 8);
  // The district names come through the session's connection, as in the program.
  session.gMainConn = std::move(conn);
  // Moving the owner leaves the connection object where it is, so this pointer stays valid while
  // the session holds it.
  db::Connection* const register_ = session.gMainConn.get();

  const auto runRoad = [&](bool loaded) {
    Road road;
    LoadedOverlapRows rowsInMemory;
    // The register is the sole source given. With rowsInMemory the search works on loaded rows,
    // with a null pointer it queries for each record.
    OverlapSearch search({register_, nullptr, nullptr, nullptr}, 1, loaded ? &rowsInMemory : nullptr);
    const OverlapQuery overlap = [&](const QString& area, const QString& key, const AreaExtent& extent) {
      const bool found = search.Find_Overlap(area, key, extent);
      // lastError converts to true when the search went well. A failed search returns no value, so
      // that it cannot pass for "no overlap".
      return search.lastError ? std::optional<bool>(found) : std::nullopt;
    };
    std::unique_ptr<CheckLookups> lookups;
    if (loaded) {
      auto memory = std::make_unique<LoadedCheckLookups>(*register_, session, overlap);
      // EXPECT instead of ASSERT, since ASSERT returns without a value and this lambda has to
      // return a Road.
      EXPECT_TRUE(memory->preload(1).ok);
      lookups = std::move(memory);
    } else {
      lookups = std::make_unique<DbCheckLookups>(*register_, session, overlap);
    }
    const RecordCheckContext context{checks.gErrEnabled, para, *lookups};
    for (const db::Record& record : records) {
      ErrList errors;
      // Without this, a record that finds no overlap could show the list of the record before it.
      search.gOverlapList.clear();
      EXPECT_TRUE(Check_CK_Record(context, record, errors).result.ok);
      road.codes << errors.gErrFound;
      QStringList serials;
      // The source is put before the serial because serials from different tables may be equal.
      for (const OverlapItem& item : search.gOverlapList) serials << item.Source + item.SerialNo;
      road.overlapping << serials;
    }
    return road;
  };
  const Road queried = runRoad(false);
  const Road loaded = runRoad(true);
  for (int i = 0; i < records.rowCount(); ++i) {
    EXPECT_EQ(loaded.codes.value(i), queried.codes.value(i)) << "record " << i;
    EXPECT_EQ(loaded.overlapping.value(i), queried.overlapping.value(i)) << "record " << i;
  }
  // The fixture reaches the rules it is meant to reach.
  QStringList all;
  // Two roads that both found nothing would agree as well, so the expected codes are looked for by
  // name.
  for (const QStringList& codes : queried.codes) all += codes;
  for (const char* code : {"0204", "0502", "0902", "1005", "1008", "3502", "3504"})
    EXPECT_TRUE(all.contains(code)) << code;
  // The position of right 1 is looked up, not assumed. If it were missing, value(-1) would give an
  // empty list and the size test would fail.
  int first = -1;
  for (int i = 0; i < records.rowCount(); ++i)
    if (records.at(i).value(QStringLiteral("申请序号")).toInt() == 1) first = i;
  // Right 3 is not among them: it begins at 113°06′, where right 1 ends, so the two share an edge
  // but no area.
  EXPECT_EQ(queried.overlapping.value(first).size(), 5);  // itself, rights 2, 4 and 5, the delineation
  conn = std::move(session.gMainConn);
}

// A worker asked for a district name before anything was read answers from the table, as the
// calling thread does: a missing name would pass for a code the table does not hold (0902).
TEST_P(CheckRunTest, AWorkerNamesTheDistrictsBeforeAnyTableIsRead) {
  addMixedRegister();
  forms::ShellSession session;
  // preload is left out on purpose: the worker is built from lookups that have read no table yet.
  LoadedCheckLookups lookups(*conn, session);
  LoadedCheckLookups worker(lookups, {});
  QString known, unknown;
  std::optional<int> serials;
  // join comes before the results are read, so the two threads do not touch the variables at the
  // same time.
  std::thread([&] {
    known = worker.codeText(QStringLiteral("所在行政区"), QStringLiteral("110101"));
    unknown = worker.codeText(QStringLiteral("所在行政区"), QStringLiteral("999999"));
    serials = worker.serialCount(schema::kRegisterTable, QStringLiteral("1"));
  }).join();
  EXPECT_EQ(known.toStdString(), "东城区");
  EXPECT_EQ(unknown.toStdString(), "");
  // The other tables are still read on the calling thread only; the record is checked there again.
  EXPECT_FALSE(serials);
  // Serial 1 is in the register, so the missing count means that the table was not read, not that
  // nothing was found. The worker says so with the offThreadRead result.
  EXPECT_EQ(worker.lastError.message.toStdString(), offThreadRead().message.toStdString());
  EXPECT_EQ(lookups.codeText(QStringLiteral("所在行政区"), QStringLiteral("110101")).toStdString(), "东城区");
}

namespace {

// What a check run leaves to be seen: the list's rows, the failures reported, the kept overlap list.
struct Shown {
  QList<QStringList> rows;
  QStringList failures;
  QStringList lastOverlap;
  bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by the argument's namespace and uses it when a comparison of two Shown
// values fails.
void PrintTo(const Shown& shown, std::ostream* os) {
  for (int r = 0; r < shown.rows.size(); ++r) *os << "\n  row " << r << ": " << shown.rows[r].join(u'|').toStdString();
  *os << "\n  failures: " << shown.failures.join(QStringLiteral("; ")).toStdString();
  *os << "\n  last overlap: " << shown.lastOverlap.join(u' ').toStdString();
}

}  // namespace

// Workers on several threads show, row by row, what one thread shows, report the same failures and
// leave the overlap list of the last record that found one; tables not read ahead are read on the
// calling thread, the records that needed them checked there again.
TEST_P(CheckRunTest, WorkersShowWhatOneThreadShows) {
  addMixedRegister();
  forms::ShellSession session;
  const CheckPara para = registeredUpTo2020();
  session.gMainConn = std::move(conn);
  db::Connection* const register_ = session.gMainConn.get();
  enum Road { OneThread, Workers, WorkersUnread };
  const auto run = [&](Road road) {
    // fillAndTick reads through conn, so the session lends the connection back for the refill. The
    // object itself does not move, and register_ stays valid.
    conn = std::move(session.gMainConn);
    fillAndTick(para);
    session.gMainConn = std::move(conn);
    Shown shown;
    QList<OverlapItem> kept;
    LoadedOverlapRows rows;
    // Held by pointer, so a search keeps its address when the vector grows; the overlap queries
    // refer to it.
    std::vector<std::unique_ptr<OverlapSearch>> searches;
    // Makes an overlap query with a search of its own over the shared rows. A null deferred marks
    // the calling thread, where a list that was found is kept at once; a worker puts the same step
    // into its buffer instead.
    const auto overlapQuery = [&](std::vector<std::function<void()>>* deferred) -> OverlapQuery {
      searches.push_back(
          std::make_unique<OverlapSearch>(OverlapSources{register_, nullptr, nullptr, nullptr}, qint16(1), &rows));
      OverlapSearch* search = searches.back().get();
      return [search, deferred, &kept](const QString& area, const QString& key, const AreaExtent& extent) {
        const bool found = search->Find_Overlap(area, key, extent);
        if (!search->lastError) return std::optional<bool>();
        // Takes a copy, because the step may run after the same search has gone on to another
        // record.
        const auto keep = [&kept, list = search->gOverlapList] { kept = list; };
        if (found) deferred ? deferred->push_back(keep) : keep();
        return std::optional<bool>(found);
      };
    };
    LoadedCheckLookups lookups(*register_, session, overlapQuery(nullptr));
    if (road != WorkersUnread) {
      // searches.back() is still the calling thread's search here; workers add theirs later.
      searches.back()->preload();
      EXPECT_TRUE(lookups.preload(1).ok);
    }
    std::vector<std::unique_ptr<std::vector<std::function<void()>>>> buffers;
    CheckRunHooks hooks;
    hooks.failed = [&](const db::DbResult& f, const QString& source) { shown.failures << source + f.message; };
    // OneThread leaves makeWorker unset, so the run stays on the calling thread. The hook adds to
    // searches and buffers without a lock, so it must not be called from two threads at once.
    if (road != OneThread)
      hooks.makeWorker = [&] {
        auto* deferred = buffers.emplace_back(std::make_unique<std::vector<std::function<void()>>>()).get();
        return CheckWorker{std::make_unique<LoadedCheckLookups>(lookups, overlapQuery(deferred)),
                           [deferred]() -> std::function<void()> {
                             // exchange empties the buffer and hands over what the worker has
                             // gathered since the last call, as one action to be run later. Run
                             // straight from the workers, the steps would write kept from several
                             // threads, and its final contents would depend on which worker
                             // finished last.
                             return [actions = std::exchange(*deferred, {})] {
                               for (const auto& action : actions) action();
                             };
                           }};
      };
    const RecordCheckContext context{checks.gErrEnabled, para, lookups};
    EXPECT_TRUE(Run_Checks(*register_, query, list, context, checks.gErrCatalog, hooks).ok);
    // Copied out, because the next run refills the same list.
    for (int r = 0; r < list.rowCount(); ++r) shown.rows << list.row(r);
    for (const OverlapItem& item : kept) shown.lastOverlap << item.Source + item.SerialNo;
    return shown;
  };
  const Shown oneThread = run(OneThread);
  // These two checks make sure that the comparisons below are not between empty results.
  ASSERT_EQ(oneThread.rows.size(), 8);
  EXPECT_FALSE(oneThread.lastOverlap.isEmpty());
  EXPECT_EQ(run(Workers), oneThread);
  EXPECT_EQ(run(WorkersUnread), oneThread);
  // Handed back so that TearDown releases the connection before it drops the schema.
  conn = std::move(session.gMainConn);
}

INSTANTIATE_TEST_SUITE_P(Engines, CheckRunTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const auto& info) { return engineName(info.param).toStdString(); });
