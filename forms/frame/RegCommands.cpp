#include "forms/frame/RegCommands.h"

#include <array>

namespace {

struct CommandRow {
  RegCommand command;
  const char16_t* key;
  const char16_t* caption;
  const char16_t* imageKey;
  const char16_t* toolTip;
};

constexpr std::array<CommandRow, 10> kCommands{{
    {RegCommand::ReadDisk, u"ReadDisk", u"读盘", u"ReadDisk", u"读报盘申请"},
    {RegCommand::Open, u"OPEN", u"打开", u"A30", u"从数据库读取已登记的内容,供修改"},
    {RegCommand::Save, u"SAVE", u"保存", u"A7", u"保存项目申请"},
    {RegCommand::Delete, u"Delete", u"撤单", u"A6", u"撤销当前项目的受理申请"},
    {RegCommand::Map, u"Map", u"图查询", u"A19", u"转至图形查询操作"},
    {RegCommand::Check, u"Check", u"查重叠", u"A13", u"矿区坐标重叠检查"},
    {RegCommand::Print, u"Print", u"打印", u"A5", u"打印输出"},
    {RegCommand::Find, u"Find", u"查找", u"A25", u"快速定位项目"},
    {RegCommand::Exit, u"Exit", u"退出", u"A18", u"退出本级操作"},
    {RegCommand::Help, u"Help", u"帮助", u"A20", u"帮助"},
}};

constexpr bool inEnumOrder() {
  for (size_t i = 0; i < kCommands.size(); ++i)
    if (size_t(kCommands[i].command) != i) return false;
  return true;
}
static_assert(inEnumOrder(), "the rows follow the order of RegCommand");

const CommandRow& rowOf(RegCommand command) {
  return kCommands[size_t(command)];
}

}  // namespace

namespace regcommands {

QString key(RegCommand command) {
  return QString::fromUtf16(rowOf(command).key);
}

std::optional<RegCommand> fromKey(const QString& key) {
  for (const CommandRow& row : kCommands)
    if (key == QStringView(row.key)) return row.command;
  return std::nullopt;
}

RegToolButtonSpec button(RegCommand command) {
  const CommandRow& row = rowOf(command);
  return {QString::fromUtf16(row.key), QString::fromUtf16(row.caption), QString::fromUtf16(row.imageKey),
          QString::fromUtf16(row.toolTip)};
}

std::vector<RegToolButtonSpec> standardToolbar(const std::vector<RegToolButtonSpec>& own) {
  std::vector<RegToolButtonSpec> buttons{button(RegCommand::ReadDisk), button(RegCommand::Open),
                                         button(RegCommand::Save), button(RegCommand::Delete), button(RegCommand::Map)};
  if (own.empty()) {
    buttons.push_back(RegToolButtonSpec::separator());
  } else {
    buttons.insert(buttons.end(), own.begin(), own.end());
  }
  buttons.insert(buttons.end(), {button(RegCommand::Print), RegToolButtonSpec::separator(), button(RegCommand::Find),
                                 RegToolButtonSpec::separator(), button(RegCommand::Exit), button(RegCommand::Help)});
  return buttons;
}

QStringList selectionDisabled() {
  return {key(RegCommand::ReadDisk), key(RegCommand::Delete), key(RegCommand::Print), key(RegCommand::Map)};
}

}  // namespace regcommands
