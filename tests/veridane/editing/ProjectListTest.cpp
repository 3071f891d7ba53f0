// The projects an editor steps through: the start, the stepping buttons and a project leaving.
#include "common/core/db/Record.h"
#include "common/core/db/Schema.h"
#include "veridane/checks/CheckList.h"
#include "veridane/editing/ProjectList.h"

#include <gtest/gtest.h>

using namespace veridane;

namespace {

// A check list of registered rights with these serials; ticked rows are marked by a leading "+".
checks::CheckList listOf(const QStringList& serials) {
  // Kind 1 makes this a list of registered rights. The column names come from the register's own
  // schema, so the rows built below have the layout of a real record.
  checks::CheckList list;
  list.setKind(1);
  const QStringList names = db::schemaTable("采矿申请登记")->columnNames();
  for (const QString& serial : serials) {
    const bool ticked = serial.startsWith(u'+');
    // Columns other than 申请序号 stay invalid QVariants, as the serial and the tick are what the
    // cases turn on.
    std::vector<QVariant> values(size_t(names.size()));
    values[size_t(names.indexOf("申请序号"))] = (ticked ? serial.mid(1) : serial).toInt();
    list.appendRecord(db::Record(std::make_shared<db::Fields>(names), values), ",", QDate(2020, 1, 1),
                      [](const QString&) { return QString(); });
    // appendRecord puts the row at the end, so the tick goes to the last index.
    list.setTicked(list.rowCount() - 1, ticked);
  }
  return list;
}

TEST(ProjectListTest, StartsOnTheLastTickedRowOfTheEditSerial) {
  struct Case {
    const char* editSerial;
    int start;
  };
  const checks::CheckList list = listOf({"+11", "12", "+13", "+11", "+14"});
  // The ticked rows form the list 11, 13, 11, 14 at positions 0 to 3. Serial 11 stands at 0 and 2
  // and the later one wins; 12 is in the check list but unticked, so it falls back to 0 just as
  // the unknown 99 does. The blank in " 14" keeps it from matching.
  const Case cases[] = {{"", 0}, {"99", 0}, {"12", 0}, {"13", 1}, {"11", 2}, {"14", 3}, {" 14", 0}};
  for (const Case& c : cases) {
    const ProjectList projects = ProjectList::fromCheckList(list, c.editSerial);
    EXPECT_EQ(projects.count(), 4);
    EXPECT_EQ(projects.current(), c.start) << c.editSerial;
  }
  EXPECT_EQ(ProjectList::fromCheckList(list, "13").currentSerial(), db::CaseSerial(13));
}

TEST(ProjectListTest, SteppingButtonsFollowThePosition) {
  using Nav = ProjectList::NavButtons;
  struct Case {
    int count;
    int current;
    Nav buttons;
  };
  // The first and third flags need a project before the position, the second and fourth one after
  // it.
  const Case cases[] = {{1, 0, {false, false, false, false}},
                        {3, 0, {false, true, false, true}},
                        {3, 1, {true, true, true, true}},
                        {3, 2, {true, false, true, false}},
                        {3, 7, {true, false, true, false}}};  // kept within the list
  for (const Case& c : cases) {
    QList<db::CaseSerial> serials;
    for (int i = 0; i < c.count; ++i) serials << db::CaseSerial(i + 1);
    EXPECT_EQ(ProjectList(serials, c.current).navButtons(), c.buttons) << c.count << " " << c.current;
  }
}

TEST(ProjectListTest, ShownProjectLeavesTheList) {
  struct Case {
    int size;
    int current;
    bool remains;
    int next;
  };
  // Dropping the last of three moves the position back to 1. Otherwise the index stays and now
  // shows the project that followed. Dropping the sole project returns false and leaves position 0
  // in an empty list.
  const Case cases[] = {{1, 0, false, 0}, {3, 2, true, 1}, {3, 0, true, 0}, {3, 1, true, 1}};
  for (const Case& c : cases) {
    QList<db::CaseSerial> serials;
    for (int i = 0; i < c.size; ++i) serials << db::CaseSerial(10 + i);
    ProjectList projects(serials, c.current);
    EXPECT_EQ(projects.dropCurrent(), c.remains);
    EXPECT_EQ(projects.current(), c.next);
    EXPECT_EQ(projects.count(), c.size - 1);
    // The serials run from 10 without repeats, so 10 + current names exactly the project that was
    // shown.
    EXPECT_FALSE(projects.serials().contains(db::CaseSerial(10 + c.current)));
  }
}

}  // namespace
