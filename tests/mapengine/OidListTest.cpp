// OID lists as the queries and checks combine them.
#include "mapengine/OidList.h"

#include <gtest/gtest.h>

using namespace mapengine;

TEST(OidList, MergeIntersectExclude) {
  const struct {
    const char* what;
    OidList start;
    OidList other;
    OidList merged, intersected, excluded;
  } cases[] = {
      {"overlapping", {5, 1, 3}, {3, 7, 5, 7}, {5, 1, 3, 7}, {5, 3}, {1}},
      {"empty other", {2, 4}, {}, {2, 4}, {}, {2, 4}},
      {"empty start", {}, {9, 9, 8}, {9, 8}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each operation changes the list it is called on, so each gets its own copy of the start.
    OidList merged = c.start, intersected = c.start, excluded = c.start;
    merged.merge(c.other);
    intersected.intersect(c.other);
    excluded.exclude(c.other);
    // A repeated OID enters once: 7 comes twice in the first case and is merged as one.
    EXPECT_EQ(merged, c.merged);
    EXPECT_EQ(intersected, c.intersected);
    EXPECT_EQ(excluded, c.excluded);
  }
  const OidList list{4, 6};
  EXPECT_EQ(list.item(1), 6);
  EXPECT_EQ(list.item(2), 0);
  // An index outside the list answers 0, as does an OID the mapping does not know.
  EXPECT_EQ(list.item(-1), 0);
  OidMapping mapping;
  mapping.add(1024, 7);
  EXPECT_EQ(mapping.find(1024), 7);
  EXPECT_EQ(mapping.find(1), 0);
}
