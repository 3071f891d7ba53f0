/*
 * Holds one constant table of toolbar commands and answers from it: the key of a command, the
 * command of a key, and the finished button. The table is indexed by the enum value, a rule
 * checked when compiling. standardToolbar() and selectionDisabled() take their keys and texts from
 * the same rows.
 */
#include "forms/frame/RegCommands.h"

#include <array>

namespace {

struct CommandRow {
  forms::RegCommand command;
  const char16_t* key;
  const char16_t* caption;
  const char16_t* imageKey;
  const char16_t* toolTip;
};

constexpr std::array<CommandRow, 10> kCommands{{
    {forms::RegCommand::ReadDisk, u"ReadDisk", u"读盘", u"ReadDisk", u"读报盘申请"},
    {forms::RegCommand::Open, u"OPEN", u"打开", u"A30", u"从数据库读取已登记的内容,供修改"},
    {forms::RegCommand::Save, u"SAVE", u"保存", u"A7", u"保存项目申请"},
    {forms::RegCommand::Delete, u"Delete", u"撤单", u"A6", u"撤销当前项目的受理申请"},
    {forms::RegCommand::Map, u"Map", u"图查询", u"A19", u"转至图形查询操作"},
    {forms::RegCommand::Check, u"Check", u"查重叠", u"A13", u"矿区坐标重叠检查"},
    {forms::RegCommand::Print, u"Print", u"打印", u"A5", u"打印输出"},
    {forms::RegCommand::Find, u"Find", u"查找", u"A25", u"快速定位项目"},
    {forms::RegCommand::Exit, u"Exit", u"退出", u"A18", u"退出本级操作"},
    {forms::RegCommand::Help, u"Help", u"帮助", u"A20", u"帮助"},
}};

// A row left out would also stop the build: the array would end in a zeroed row whose command is
// 0, not 9.
constexpr bool inEnumOrder() {
  for (size_t i = 0; i < kCommands.size(); ++i)
    if (size_t(kCommands[i].command) != i) return false;
  return true;
}
static_assert(inEnumOrder(), "the rows follow the order of RegCommand");

// Indexes without a search: Save has the value 2 and stands in kCommands[2]. A new RegCommand
// therefore needs its own row and a larger array size.
const CommandRow& rowOf(forms::RegCommand command) {
  return kCommands[size_t(command)];
}

}  // namespace

namespace regcommands {

QString key(forms::RegCommand command) {
  return QString::fromUtf16(rowOf(command).key);
}

// The comparison is exact and case-sensitive: "OPEN" gives Open, but "Open" gives nullopt and
// would be handled as a screen's own button.
std::optional<forms::RegCommand> fromKey(const QString& key) {
  for (const CommandRow& row : kCommands)
    if (key == QStringView(row.key)) return row.command;
  return std::nullopt;
}

forms::RegToolButtonSpec button(forms::RegCommand command) {
  const CommandRow& row = rowOf(command);
  return {QString::fromUtf16(row.key), QString::fromUtf16(row.caption), QString::fromUtf16(row.imageKey),
          QString::fromUtf16(row.toolTip)};
}

std::vector<forms::RegToolButtonSpec> standardToolbar(const std::vector<forms::RegToolButtonSpec>& own) {
  std::vector<forms::RegToolButtonSpec> buttons{button(forms::RegCommand::ReadDisk), button(forms::RegCommand::Open),
                                                button(forms::RegCommand::Save), button(forms::RegCommand::Delete),
                                                button(forms::RegCommand::Map)};
  // Without own buttons the bar has 5 + 1 + 6 = 12 entries, with two of them 5 + 2 + 6 = 13. Check
  // is not added here, so a screen that offers it passes it in own.
  if (own.empty()) {
    buttons.push_back(forms::RegToolButtonSpec::separator());
  } else {
    buttons.insert(buttons.end(), own.begin(), own.end());
  }
  buttons.insert(buttons.end(), {button(forms::RegCommand::Print), forms::RegToolButtonSpec::separator(),
                                 button(forms::RegCommand::Find), forms::RegToolButtonSpec::separator(),
                                 button(forms::RegCommand::Exit), button(forms::RegCommand::Help)});
  return buttons;
}

QStringList selectionDisabled() {
  return {key(forms::RegCommand::ReadDisk), key(forms::RegCommand::Delete), key(forms::RegCommand::Print),
          key(forms::RegCommand::Map)};
}

}  // namespace regcommands
