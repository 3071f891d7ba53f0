#include "veridane/checks/CheckHelpers.h"
#include "veridane/checks/CheckParams.h"

#include <gtest/gtest.h>

using namespace checks;

TEST(CheckHelpers, PointKinds) {
  EXPECT_EQ(Get_Point_Kind(70, 30), 0);
  EXPECT_EQ(Get_Point_Kind(113.5, 30.2), 1);
  EXPECT_EQ(Get_Point_Kind(3500000, 38500000), 2);
  EXPECT_EQ(Get_Point_Kind(3500000, 100000000), 0);
}

TEST(CheckHelpers, AcquisitionCodes) {
  EXPECT_EQ(Get_qdfs("探矿权转采矿权"), 1);
  EXPECT_EQ(Get_qdfs("竞争出让"), 2);
  EXPECT_EQ(Get_qdfs("协议出让"), 3);
  EXPECT_EQ(Get_qdfs("无偿"), 4);
  EXPECT_EQ(Get_qdfs(" 无偿"), 0);
  EXPECT_EQ(Get_qdfs(""), 0);
}

TEST(CheckHelpers, UpperLevelLists) {
  EXPECT_TRUE(Is_Upper_Mineral(52404));
  EXPECT_FALSE(Is_Upper_Mineral(52405));
  EXPECT_TRUE(Is_Upper_Mineral(320015));
  EXPECT_FALSE(Is_Upper_Mineral(320016));
  EXPECT_FALSE(Is_Upper_EcoType(20));
  EXPECT_TRUE(Is_Upper_EcoType(19));
  EXPECT_TRUE(Is_Upper_EcoType(210));
  EXPECT_FALSE(Is_Upper_EcoType(6));
}

TEST(CheckHelpers, TrimDotDropsOnePoint) {
  EXPECT_EQ(Trim_Dot("."), "");
  EXPECT_EQ(Trim_Dot("a.."), "a.");
  EXPECT_EQ(Trim_Dot("a"), "a");
  EXPECT_EQ(Trim_Dot(""), "");
}
