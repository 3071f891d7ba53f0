// The split by province: the extraction configuration, the assignment of cases to the provinces their
// figures reach into, and the files written, on both engines.
#include "tests/veltrane/exchange/ExchangeFixture.h"

#include "common/core/db/SchemaNames.h"
#include "mapengine/MapLayer.h"
#include "support/Reads.h"
#include "veltrane/exchange/DivideConfig.h"
#include "veltrane/exchange/ProvinceSplit.h"

#include <QDir>

using namespace exchange;

namespace {

// Plain TEST without a fixture: readLines takes the lines from memory, so no register or engine is
// needed. An entry's index is its place among the lines accepted as entries, which is why "a
// comment", having no "=", moves no later index.
TEST(DivideConfigTest, EntriesAndFieldsAreReadAsTheFileWritesThem) {
  DivideConfig config;
  config.readLines({"  [采矿申请登记]=*  ", "[划定矿区范围]=申请序号,矿区名称,", "[Ab]=申请序号", "a comment",
                    "[国家规划区域] = *", "[采矿申请登记]=许可证号,", "abc=x", "ab=y", "a=z", "[后]=*"});
  // Found although the line has blanks before and after it: the outer blanks are dropped, unlike
  // those next to "=". The later entry for the same table names 许可证号 alone, so the next check
  // would fail if it replaced the first.
  const int all = config.Find_CfgTable("采矿申请登记");
  ASSERT_EQ(all, 0);  // the first of two lines decides
  EXPECT_TRUE(config.Cfg_HasField(all, "任何字段"));
  const int listed = config.Find_CfgTable("划定矿区范围");
  EXPECT_TRUE(config.Cfg_HasField(listed, "矿区名称"));
  EXPECT_TRUE(config.Cfg_HasField(listed, "序号"));  // a substring of 申请序号,
  EXPECT_FALSE(config.Cfg_HasField(listed, "许可证号"));
  EXPECT_FALSE(config.Cfg_HasField(config.Find_CfgTable("Ab"), "申请序号"));  // no comma after it
  // Table names are compared with letter case: "Ab" was read, "AB" is not found.
  EXPECT_EQ(config.Find_CfgTable("AB"), -1);
  EXPECT_EQ(config.Find_CfgTable("国家规划区域"), -1);  // the blanks around "=" spoil the name
  EXPECT_EQ(config.Find_CfgTable("b"), 5);              // "abc": brackets assumed
  // The first and last characters before "=" are dropped unseen, so "ab" leaves an empty name. "a"
  // is too short to lose both, and that ends the reading.
  EXPECT_EQ(config.Find_CfgTable(""), 6);
  EXPECT_EQ(config.Find_CfgTable("后"), -1);  // reading stopped at "a=z"
  // Indexes 0 to 6: the repeated table and the entry with the spoilt name are still kept, while "a
  // comment", "a=z" and "[后]=*" add nothing.
  EXPECT_EQ(config.entries().size(), 7u);
}

// Each case has two halves that must agree on 申请序号: a row in the register (data) and a figure with
// its attribute row in the map. The helpers write both, the split reads both.
class ProvinceSplitTest : public ExchangeTest {
 protected:
  // A skip in the base SetUp returns from that function alone, so it has to be asked for again
  // here before the map is used.
  void SetUp() override {
    ExchangeTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(program.copyStaged(QStringLiteral("数据拆分配置文件.sys")));
    ASSERT_TRUE(map.isOpen());
  }

  // Corners run counter-clockwise and the first is repeated to close the ring. Sides need not be
  // equal.
  static mapengine::Figure square(double left, double bottom, double right, double top) {
    return mapengine::Figure::area({{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}});
  }
  // The figure goes in first because its new id is the OID of the attribute row. A failed ASSERT
  // leaves this helper only; the calling test goes on.
  void addProvince(const QString& name, const QString& code, const mapengine::Figure& figure) {
    const qint64 oid = map.library.layer("省行政区").addFigure(figure).first();
    ASSERT_GT(oid, 0);
    ASSERT_TRUE(map.mapDb.execute("insert into 省行政区 (OID, geo_code, NAME) values (?, ?, ?)", {oid, code, name}));
  }
  // The layer decides where the figure goes, not always where the row goes: all layers but 划定矿区范围
  // have their row in 采矿申请登记. Serial 4 gets licence 1100000510004, the serial being padded to two
  // digits.
  void addCase(const QString& layer, qint32 serial, int type, const mapengine::Figure& figure) {
    if (layer == schema::kDelineationTable)
      data.insert(layer, {{"申请序号", serial}, {"项目类型", type}, {"矿区名称", "矿区"}});
    else
      data.addRight(schema::kRegisterTable, serial,
                    QStringLiteral("11000005100%1").arg(serial, 2, 10, QLatin1Char('0')), type, "矿");
    const qint64 oid = map.library.layer(layer).addFigure(figure).first();
    ASSERT_GT(oid, 0);
    // The map holds the serial as text, the register as a number, so the split has to match "3"
    // with 3.
    ASSERT_TRUE(map.mapDb.execute(QStringLiteral("insert into %1 (OID, 申请序号) values (?, ?)").arg(layer),
                                  {oid, QString::number(serial)}));
  }
  // A file that cannot be opened gives {-1}, which no expected list equals, so a missing file is
  // not taken for an empty table. Sorting by serial frees the comparison from the order of
  // writing.
  QList<int> serialsIn(const QString& file, const QString& table) {
    db::Connection connection;
    if (!connection.openFile(file)) return {-1};
    QList<int> serials;
    const db::DbResult read = connection.forEachRow(
        QStringLiteral("select 申请序号 from %1 order by 申请序号").arg(table), [&](const db::Record& r) {
          serials << r.value(0).toInt();
          return true;
        });
    EXPECT_TRUE(read) << read.message.toStdString();
    return serials;
  }

  // Built with the fixture object, before SetUp runs; SetUp can only check that it opened.
  NewRegMap map{data};
};

TEST_P(ProvinceSplitTest, CasesGoToEveryChosenProvinceTheirFigureReachesInto) {
  addProvince("北京市", "110000", square(116, 40, 117, 41));
  addProvince("天津市", "120000", square(117, 40, 118, 41));
  addProvince("河北省", "130000", square(100, 30, 101, 31));
  addCase("采矿申请登记", 1, 1010, square(116.2, 40.2, 116.4, 40.4));   // 北京
  addCase("采矿申请登记", 2, 1010, square(117.2, 40.2, 117.4, 40.4));   // 天津
  addCase("采矿申请登记", 3, 1010, square(116.9, 40.2, 117.1, 40.4));   // across the border
  addCase("采矿申请受理", 4, 10, square(116.5, 40.5, 116.6, 40.6));     // pending, 北京
  // Its right edge, 117.0, is the left edge of 天津. A shared edge is not reaching into the
  // province, so serial 5 is expected in 北京 alone, whereas serial 3 (116.9 to 117.1) goes to both.
  addCase("采矿申请登记", 5, 1010, square(116.8, 40.6, 117.0, 40.8));   // touches 天津 only
  addCase("划定矿区范围", 6, 1010, square(117.5, 40.5, 117.6, 40.6));   // 天津
  addCase("采矿申请登记", 7, 1010, square(100.2, 30.2, 100.4, 30.4));   // 河北, not chosen
  data.addRight("采矿申请登记", 8, "1100000510008", 1010, "无图形矿");  // no figure: written nowhere

  DivideConfig config;
  config.readLines({"[采矿申请登记]=*", "[划定矿区范围]=*", "[国家规划区域]=*"});
  ProvinceSplit split(data.conn(), map.mapDb, map.library, display, nullptr);
  // The chosen provinces come as one text with a comma before each name, the first included.
  ASSERT_TRUE(split.run(config, ",北京市,天津市", out.path())) << scripted.messages.texts().join(u'|').toStdString();

  const QString beijing = out.filePath("北京市.mdb");
  const QString tianjin = out.filePath("天津市.mdb");
  // Serial 4 was drawn in the layer 采矿申请受理 but is expected in this table, where its register row
  // is.
  EXPECT_EQ(serialsIn(beijing, "采矿申请登记"), QList<int>({1, 3, 4, 5}));
  EXPECT_EQ(serialsIn(tianjin, "采矿申请登记"), QList<int>({2, 3}));
  EXPECT_EQ(serialsIn(tianjin, "划定矿区范围"), QList<int>({6}));
  EXPECT_FALSE(QFile::exists(out.filePath("河北省.mdb")));
  EXPECT_EQ(scripted.messages.texts().last(), "完成数据库拆分...");
  // The scratch files are gone.
  EXPECT_TRUE(QDir(program.path()).entryList({"KYQRELMOR*", "Divide*"}, QDir::Files).isEmpty());
}

// The two dates stand on either side of the limit: 1800/12/31 is refused, 1801/1/1 passes without
// a message.
TEST_P(ProvinceSplitTest, OldDatesAreReportedAndLeftEmpty) {
  addProvince("北京市", "110000", square(116, 40, 117, 41));
  addCase("采矿申请登记", 1, 1010, square(116.2, 40.2, 116.4, 40.4));
  addCase("采矿申请登记", 2, 1010, square(116.5, 40.2, 116.7, 40.4));
  data.conn().execute("update 采矿申请登记 set 签发时间=? where 申请序号=1", {QDateTime(QDate(1800, 12, 31), QTime())});
  data.conn().execute("update 采矿申请登记 set 签发时间=? where 申请序号=2", {QDateTime(QDate(1801, 1, 1), QTime())});
  DivideConfig config;
  config.readLines({"[采矿申请登记]=*"});
  ProvinceSplit split(data.conn(), map.mapDb, map.library, display, nullptr);
  ASSERT_TRUE(split.run(config, ",北京市", out.path()));
  EXPECT_EQ(scripted.messages.texts().first(), "[采矿申请登记]表第1条记录字段[签发时间]日期型数据:1800/12/31错误...");
  db::Connection file;
  ASSERT_TRUE(file.openFile(out.filePath("北京市.mdb")));
  // The case with the refused date is still written, with the field Null; the other row keeps its
  // date and is not counted.
  EXPECT_EQ(readValue(file.scalar("select count(*) from 采矿申请登记 where 签发时间 is null")).toInt(), 1);
}

// The table is emptied first so that the five rows below are all there is. 100000 and 710000 end
// in four zeros like the two accepted codes and are still left out, so the zeros alone do not
// decide. 北京市 comes first although it was inserted last.
TEST_P(ProvinceSplitTest, TheProvinceListHoldsProvinceLevelCodesOnly) {
  ASSERT_TRUE(data.conn().execute("delete from 行政区代码"));
  for (const auto& [code, name] : std::vector<std::pair<QString, QString>>{
           {"120000", "天津市"}, {"100000", "全国"}, {"110101", "东城区"}, {"710000", "台湾省"}, {"110000", "北京市"}})
    data.insert("行政区代码", {{"代码", code}, {"名称", name}});
  EXPECT_EQ(readValue(ProvinceSplit::provinceChoices(data.conn())), QStringList({"北京市", "天津市"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ProvinceSplitTest, bothEngines(), engineParamName);

}  // namespace
