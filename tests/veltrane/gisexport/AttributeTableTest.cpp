// The dBASE table beside the GIS export files: fields by column type, the area values of coordinate
// strings, one row per area or per shape, and values decoded, converted and shortened.
#include "veltrane/gisexport/AttributeTable.h"

#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/Recordset.h"
#include "support/GisFiles.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

using namespace gisexport;

// Checks how selected columns and packed coordinate strings become a dBASE table. The column types
// decide the field descriptors, the coordinate string yields the label, top and bottom of each
// block, and write() joins both into rows for one of two layouts. The last test writes the same
// records in both layouts and reads them back with ogrinfo, so it checks the file as another
// program sees it.
const QString kTwoBlocks = QStringLiteral("2,1,1,116.3000,39.4500,100,-50,A1,1,1,1,116.3100,39.4500,200,-60,A2,-1,");

// Text fields get two bytes per character, capped at 127: 50 gives 100, 63 gives 126, and 64 would
// give 128 but stays at 127. 项目类型 is an integer column but becomes text because its code is
// written as a word. ID comes first and the three block fields last, whatever was ticked.
TEST(AttributeTable, FieldsFollowTheColumnTypes) {
  const std::vector<db::ColumnInfo> ticked{{"矿山名称", db::ado::VarWChar, 50}, {"项目类型", db::ado::Integer, 4},
                                           {"采矿面积", db::ado::Double, 8},    {"长名", db::ado::VarWChar, 64},
                                           {"短名", db::ado::VarWChar, 63},     {"备注", db::ado::LongVarWChar, 0},
                                           {"发证日期", db::ado::Date, 8},      {"标志", db::ado::Boolean, 2}};
  const std::vector<dbf::FieldDescriptor> fields = attributeFields(ticked);
  const QString expected[] = {"ID N5.0",     "矿山名称 C100.0", "项目类型 C50.0", "采矿面积 N15.6",
                              "长名 C127.0", "短名 C126.0",     "备注 M10.0",     "发证日期 D8.0",
                              "标志 0.0",    "矿体标识 C100.0", "矿体上限 N8.2",  "矿体下限 N8.2"};
  ASSERT_EQ(fields.size(), std::size(expected));
  for (size_t i = 0; i < fields.size(); ++i) {
    const dbf::FieldDescriptor& f = fields[i];
    // A column type without a dBASE type leaves f.type at zero, which would otherwise put a NUL
    // character into the compared text.
    const QString type = f.type ? QString(QLatin1Char(f.type)) : QString();
    EXPECT_EQ(QStringLiteral("%1 %2%3.%4").arg(f.name, type).arg(f.length).arg(f.decimals), expected[i]);
  }
}

// A block reads as vertex count, then number and two coordinates per vertex, then top, bottom,
// label and a closing value. The final comma is optional. A string that is empty, declares no
// vertices or ends before the block values gives no result at all.
TEST(AttributeTable, AreaValuesAreTheBlocksPresent) {
  const QString oneBlock = QStringLiteral("1,4,1,1,1,2,2,2,3,3,3,4,4,4,100,-50,A1,1");
  for (const QString& coords : {oneBlock, oneBlock + ","}) {
    const auto areas = Get_Area_Values(coords);
    ASSERT_TRUE(areas);
    ASSERT_EQ(areas->size(), 1u);
    EXPECT_EQ((*areas)[0].label, "A1");
    EXPECT_EQ((*areas)[0].top, 100);
    EXPECT_EQ((*areas)[0].bottom, -50);
  }
  EXPECT_EQ(Get_Area_Values(kTwoBlocks)->size(), 2u);
  EXPECT_FALSE(Get_Area_Values(""));
  EXPECT_FALSE(Get_Area_Values("1,0,1,1,1,0,0,A,1,"));
  EXPECT_FALSE(Get_Area_Values("1,1,1,116,39,100,"));
}

// Values are matched to the four columns by position, so each row must list them in this order.
db::Recordset records(const std::vector<QVariantList>& rows) {
  auto fields = std::make_shared<const db::Fields>(QStringList{"矿山名称", "项目类型", "东经起", "区域坐标"});
  std::vector<db::Record> out;
  for (const QVariantList& v : rows) out.emplace_back(fields, std::vector<QVariant>(v.begin(), v.end()));
  return db::Recordset(fields, out);
}

// Three records with two, zero and one blocks give 3 area rows (A1, A2, B1) but 2 shape rows,
// where the first block stands for the whole shape.
TEST(AttributeTable, RowsPerAreaOrPerShapeReadBack) {
  const std::vector<db::ColumnInfo> ticked{
      {"矿山名称", db::ado::VarWChar, 10}, {"项目类型", db::ado::Integer, 4}, {"东经起", db::ado::Double, 8}};
  const db::Recordset rows =
      records({{"三十个字的名称很长很长很长很长", 1010, 116.508333, kTwoBlocks},
               {"空坐标", 1010, 116.5, QVariant()},
               {"换证矿", 60, 116.5, QStringLiteral("1,4,1,1,1,2,2,2,3,3,3,4,4,4,100,-50,B1,1,")}});
  // Both lists stay empty, so 新立 for 1010 and 换证中 for 60 must come from elsewhere than these
  // dictionaries.
  const std::vector<glossary::DicEntry> dic;
  const std::vector<glossary::MineralCode> minerals;
  QTemporaryDir dir;
  ASSERT_TRUE(
      AttributeTable::write(dir.filePath("a.dbf"), AttributeTable::Layout::AreaFile, rows, ticked, {dic, minerals})
          .ok());
  ASSERT_TRUE(
      AttributeTable::write(dir.filePath("s.dbf"), AttributeTable::Layout::Shapefile, rows, ticked, {dic, minerals})
          .ok());
  const QString area = test::ogrinfoAll(dir.filePath("a.dbf"));
  if (area.isEmpty()) GTEST_SKIP() << "ogrinfo is not installed";
  EXPECT_TRUE(area.contains("Feature Count: 3")) << area.toStdString();  // the empty string has no area
  EXPECT_FALSE(area.contains("空坐标")) << area.toStdString();
  EXPECT_TRUE(area.contains("项目类型 (String) = 换证中")) << area.toStdString();
  EXPECT_TRUE(area.contains("矿山名称 (String) = 三十个字的名称很长很\n"))
      << area.toStdString();  // field of 20 bytes: 10 characters kept
  EXPECT_TRUE(area.contains("项目类型 (String) = 新立")) << area.toStdString();
  // Decimal degrees turn into packed degrees, minutes and seconds: 0.508333 of a degree is 30
  // minutes 30 seconds, hence 116.3030, shown with six decimals.
  EXPECT_TRUE(area.contains("东经起 (Real) = 116.303000")) << area.toStdString();
  EXPECT_TRUE(area.contains("矿体标识 (String) = A2")) << area.toStdString();
  EXPECT_TRUE(area.contains("矿体下限 (Real) = -60.00")) << area.toStdString();
  const QString shape = test::ogrinfoAll(dir.filePath("s.dbf"));
  EXPECT_TRUE(shape.contains("Feature Count: 2")) << shape.toStdString();
  EXPECT_FALSE(shape.contains("A2")) << shape.toStdString();
}

}  // namespace
