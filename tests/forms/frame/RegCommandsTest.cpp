// The commands of the registration screens' toolbar: keys, buttons, the standard toolbar with a
// screen's own buttons, and what selection mode disables.
#include "forms/frame/RegCommands.h"

#include <gtest/gtest.h>

namespace {

// A separator has an empty key and is listed as "|", so one comparison of string lists checks the
// buttons, their order and where the separators stand.
QStringList keysOf(const std::vector<forms::RegToolButtonSpec>& buttons) {
  QStringList keys;
  for (const forms::RegToolButtonSpec& button : buttons)
    keys << (button.key.isEmpty() ? QStringLiteral("|") : button.key);
  return keys;
}

TEST(RegCommandsTest, EveryCommandHasOneKeyThatLeadsBackToIt) {
  // The loop casts each integer from ReadDisk to Help, so a command declared outside that range
  // goes unchecked.
  for (int i = int(forms::RegCommand::ReadDisk); i <= int(forms::RegCommand::Help); ++i) {
    const auto command = forms::RegCommand(i);
    // The way back also proves the keys distinct: if two commands shared a key, fromKey could
    // return only one of them and the other would fail here.
    EXPECT_EQ(regcommands::fromKey(regcommands::key(command)), command) << i;
    EXPECT_EQ(regcommands::button(command).key, regcommands::key(command)) << i;
  }
  EXPECT_EQ(regcommands::fromKey(QStringLiteral("Approve")), std::nullopt);  // a screen's own key
  EXPECT_EQ(regcommands::fromKey(QStringLiteral("open")), std::nullopt);     // keys are exact
}

TEST(RegCommandsTest, ButtonsCarryTheirCaptionPictureAndToolTip) {
  const forms::RegToolButtonSpec open = regcommands::button(forms::RegCommand::Open);
  EXPECT_EQ(open.key, QStringLiteral("OPEN"));
  EXPECT_EQ(open.caption, QStringLiteral("打开"));
  EXPECT_EQ(open.imageKey, QStringLiteral("A30"));
  EXPECT_EQ(open.toolTip, QStringLiteral("从数据库读取已登记的内容,供修改"));
  EXPECT_EQ(regcommands::button(forms::RegCommand::Delete).caption, QStringLiteral("撤单"));
  EXPECT_EQ(regcommands::button(forms::RegCommand::Check).toolTip, QStringLiteral("矿区坐标重叠检查"));
}

TEST(RegCommandsTest, AScreensOwnButtonsTakeThePlaceOfTheSeparatorAfterMap) {
  struct Case {
    std::vector<forms::RegToolButtonSpec> own;
    QStringList keys;
  };
  // With no own buttons, "|" stands between Map and Print. Check alone replaces it, leaving Check
  // directly beside Print. A screen that still wants the gap ends its own list with a separator,
  // as the third case does: Own and "|" make 13 entries instead of 12.
  const Case cases[] = {
      {{}, {"ReadDisk", "OPEN", "SAVE", "Delete", "Map", "|", "Print", "|", "Find", "|", "Exit", "Help"}},
      {{regcommands::button(forms::RegCommand::Check)},
       {"ReadDisk", "OPEN", "SAVE", "Delete", "Map", "Check", "Print", "|", "Find", "|", "Exit", "Help"}},
      {{{QStringLiteral("Own"), QStringLiteral("自有"), QStringLiteral("A1"), QString()},
        forms::RegToolButtonSpec::separator()},
       {"ReadDisk", "OPEN", "SAVE", "Delete", "Map", "Own", "|", "Print", "|", "Find", "|", "Exit", "Help"}},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(regcommands::standardToolbar(c.own)), c.keys);
}

TEST(RegCommandsTest, SelectionModeDisablesReadDeleteMapAndPrint) {
  // The lists are compared in order, and Print comes before Map here, unlike on the toolbar.
  EXPECT_EQ(regcommands::selectionDisabled(), (QStringList{QStringLiteral("ReadDisk"), QStringLiteral("Delete"),
                                                           QStringLiteral("Print"), QStringLiteral("Map")}));
}

}  // namespace
