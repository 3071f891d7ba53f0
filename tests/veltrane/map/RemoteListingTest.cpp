// The result list's remote layers: the default ticks of a layer's columns and the listing of its
// hits from the extraction database within the layer's filter.
#include "veltrane/map/HitFile.h"
#include "veltrane/map/RemoteListing.h"

#include "common/core/db/Connection.h"
#include "support/Reads.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

QStringList ticked(const std::vector<mapwindow::OfferedColumn>& offered) {
  QStringList names;
  for (const mapwindow::OfferedColumn& c : offered)
    if (c.ticked) names << c.name;
  return names;
}

}  // namespace

TEST(RemoteListingTest, TicksTheDefaultsAndListsOnlyTheLayersHitsWithinItsFilter) {
  QTemporaryDir dir;
  const QString database = dir.filePath("RemoteMapData.MDB");
  {
    db::Connection file;
    ASSERT_TRUE(file.createFile(database));
    ASSERT_TRUE(
        file.execute("create table ck国家规划区域 (申请序号 integer, 区域名称 varchar(50), 面积 double, Oid integer)"));
    ASSERT_TRUE(
        file.execute("create table tk勘查项目登记 (申请序号 varchar(20), 项目名称 varchar(50), 项目类型 integer, "
                     "总面积 double, Oid integer)"));
    ASSERT_TRUE(file.execute("insert into ck国家规划区域 values (1, '甲区', 2.5, 11), (2, '乙区', 3, 12)"));
    ASSERT_TRUE(
        file.execute("insert into tk勘查项目登记 values ('T1', '登记的', 1010, 1, 21), ('T2', '受理的', 10, 1, 22)"));
  }
  const std::vector<glossary::DicEntry> dic;
  const std::vector<glossary::MineralCode> minerals;
  const mapwindow::RemoteListing listing(database, dic, minerals);

  // 面积 is ticked because the planning areas' defaults hold "区域面积,".
  EXPECT_EQ(ticked(listing.offeredColumns("远程采矿-国家规划区域")), (QStringList{"区域名称", "面积"}));
  EXPECT_EQ(ticked(listing.offeredColumns("远程探矿-勘查项目登记")),
            (QStringList{"申请序号", "项目名称", "项目类型", "总面积"}));
  EXPECT_TRUE(listing.offeredColumns("远程采矿-别的").empty());

  const QString hits = dir.filePath("kyqwk.txt");
  ASSERT_TRUE(HitFile::write(hits, {"采矿申请登记,5", "远程采矿-国家规划区域,12", "远程探矿-勘查项目登记,21",
                                    "远程探矿-勘查项目登记,22", "远程采矿-国家规划区域,11"}));
  const mapwindow::ResultRows planning = listing.load(hits, "远程采矿-国家规划区域", {"区域名称", "申请序号"});
  ASSERT_EQ(planning.rows.size(), 2u);
  EXPECT_EQ(planning.rows[0], (QStringList{"乙区", "2"}));
  EXPECT_EQ(planning.rows[1], (QStringList{"甲区", "1"}));
  // 勘查项目登记's filter takes the rows below 1000 only.
  const mapwindow::ResultRows exploration = listing.load(hits, "远程探矿-勘查项目登记", {"项目名称"});
  ASSERT_EQ(exploration.rows.size(), 1u);
  EXPECT_EQ(exploration.rows[0], QStringList{"受理的"});

  // A marked row's record by its 申请序号: a number for the planning areas, a text for exploration.
  EXPECT_EQ(readValue(listing.oidOf("远程采矿-国家规划区域", "2")), 12);
  EXPECT_EQ(readValue(listing.oidOf("远程探矿-勘查项目登记", "T1")), 21);
  EXPECT_EQ(readValue(listing.oidOf("远程采矿-国家规划区域", "9")), 0);
}
