// The text rules of the degree editor: masks, display of packed degrees, the committed value and the
// keystrokes.
#include "common/core/coords/grid/DegreeMask.h"

#include <gtest/gtest.h>

using namespace coords::grid;

namespace {

constexpr auto Lon = DegreeMaskKind::Longitude;
constexpr auto Lat = DegreeMaskKind::Latitude;

TEST(DegreeMask, Masks) {
  EXPECT_EQ(emptyDegreeMask(Lon), "   °  ′  ″");
  EXPECT_EQ(emptyDegreeMask(Lat), "  °  ′  ″");
  EXPECT_TRUE(fitsDegreeMask("116°25′30″", Lon));
  EXPECT_TRUE(fitsDegreeMask(" 3 ° 5′  ″", Lon));
  EXPECT_FALSE(fitsDegreeMask("116°25′30″", Lat));
  EXPECT_FALSE(fitsDegreeMask("-5°00′00″", Lat));
  EXPECT_FALSE(fitsDegreeMask("a  °  ′  ″", Lon));
}

TEST(DegreeMask, PackedToMask) {
  EXPECT_EQ(Deg_To_Mask("116.2530", Lon), "116°25′30″");
  EXPECT_EQ(Deg_To_Mask("35.0512", Lat), "35°05′12″");
  EXPECT_EQ(Deg_To_Mask("35.0512", Lon), " 35°05′12″");
  EXPECT_EQ(Deg_To_Mask("116.253", Lon), "116°25′30″");
  EXPECT_EQ(Deg_To_Mask("117.302512", Lon), "117°30′25″");  // hundredths of a second are not shown
  EXPECT_EQ(Deg_To_Mask("", Lon), "   °  ′  ″");
  EXPECT_EQ(Deg_To_Mask("0", Lat), "  °  ′  ″");
  EXPECT_EQ(Deg_To_Mask("abc", Lat), "  °  ′  ″");
}

TEST(DegreeMask, MaskToPacked) {
  EXPECT_EQ(maskToPacked("116°25′30″", Lon), "116.2530");
  EXPECT_EQ(maskToPacked(" 35°05′  ″", Lon), "35.0500");
  EXPECT_EQ(maskToPacked("116°  ′  ″", Lon), "116.0000");
  EXPECT_EQ(maskToPacked("39°75′99″", Lat), "39.7599");  // refused later by the check, not here
  EXPECT_EQ(maskToPacked("   °  ′  ″", Lon), "");
  EXPECT_EQ(maskToPacked("  °  ′  ″", Lat), "");
  EXPECT_EQ(maskToPacked("116", Lon), "");
  EXPECT_EQ(maskToPacked("116°", Lon), "116");
  EXPECT_EQ(maskToPacked("116°5", Lon), "116");
  EXPECT_EQ(maskToPacked("116°5′3", Lon), "116.05");
}

TEST(DegreeMask, Typing) {
  const QString empty = emptyDegreeMask(Lon);
  MaskState s = openMaskOnCharacter("3", Lon);
  EXPECT_EQ(s, (MaskState{"3  °  ′  ″", 1}));
  EXPECT_EQ(openMaskOnCharacter("x", Lon), (MaskState{empty, 0}));
  EXPECT_EQ(openMaskOnCharacter("中", Lat), (MaskState{emptyDegreeMask(Lat), 0}));

  s = *typeIntoMask(s, 0, '5', Lon);
  EXPECT_EQ(s, (MaskState{"35 °  ′  ″", 2}));
  EXPECT_EQ(typeIntoMask(s, 0, 'a', Lon), std::nullopt);
  // "." right-aligns the degrees and jumps to the minutes.
  s = *degreeDotKey(s);
  EXPECT_EQ(s, (MaskState{" 35°  ′  ″", 4}));
  EXPECT_EQ(degreeDotKey(s), std::nullopt);
  s = *typeIntoMask(s, 0, '0', Lon);
  s = *typeIntoMask(s, 0, '5', Lon);
  EXPECT_EQ(s, (MaskState{" 35°05′  ″", 6}));
  s = *typeIntoMask(s, 0, '1', Lon);  // over the minute sign into the seconds
  EXPECT_EQ(s, (MaskState{" 35°05′1 ″", 8}));
  s = *typeIntoMask(s, 0, '2', Lon);
  EXPECT_EQ(typeIntoMask(s, 0, '9', Lon), std::nullopt);  // no digit position left
  EXPECT_EQ(maskToPacked(s.text, Lon), "35.0512");

  s = *backspaceInMask(s, 0, Lon);
  EXPECT_EQ(s, (MaskState{" 35°05′1 ″", 8}));
  s = *backspaceInMask({" 35°05′1 ″", 7}, 0, Lon);  // over the sign
  EXPECT_EQ(s, (MaskState{" 35°0 ′1 ″", 5}));
  EXPECT_EQ(backspaceInMask({" 35°0 ′1 ″", 0}, 0, Lon), std::nullopt);
  EXPECT_EQ(*deleteInMask({"116°25′30″", 3}, 0, Lon), (MaskState{"116° 5′30″", 3}));
  // A selection is blanked before the character lands at its start.
  EXPECT_EQ(*typeIntoMask({"116°25′30″", 0}, 5, '9', Lon), (MaskState{"9  ° 5′30″", 1}));
}

}  // namespace
