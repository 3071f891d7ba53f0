#pragma once
// The commands of the registration screens' toolbar, declared once: their keys (the buttons' names),
// their buttons, the standard toolbar that the frame gives every case screen and the buttons that a
// case screen disables in selection mode. A screen adds only its own buttons; they take the place of
// the separator after 图查询.

#include "forms/frame/RegToolbar.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace forms {

enum class RegCommand {
  ReadDisk,  // 读盘: read a submission file as a new case (the frame)
  Open,      // 打开: list the rows chosen in the query screen (the frame)
  Save,      // 保存: check and save the case shown (the frame)
  Delete,    // 撤单: withdraw the case shown (the screen's deleteCase)
  Map,       // 图查询: the map window on the case (the screen's showOnMap)
  Check,     // 查重叠: district and overlap check (the screen's checkArea; not on every screen)
  Print,     // 打印: the print dialog on the case (the screen's printCase)
  Find,      // 查找: find an entry of the list (the frame)
  Exit,      // 退出: close the window, with the save question (the frame)
  Help       // 帮助: the screen's help topic (the frame)
};
}  // namespace forms

namespace regcommands {

/// The key of a command's button ("ReadDisk", "OPEN", "SAVE", "Delete", "Map", "Check", "Print",
/// "Find", "Exit", "Help").
QString key(forms::RegCommand command);
/// The command of a key; nullopt for a key of a screen's own button.
std::optional<forms::RegCommand> fromKey(const QString& key);
/// The button of a command: key, caption, picture key, tool tip.
forms::RegToolButtonSpec button(forms::RegCommand command);

/// The standard toolbar of a case screen: 读盘 打开 保存 撤单 图查询 | 打印 | 查找 | 退出 帮助. The
/// screen's own buttons (own) stand in place of the separator after 图查询.
std::vector<forms::RegToolButtonSpec> standardToolbar(const std::vector<forms::RegToolButtonSpec>& own = {});

/// The keys a case screen disables in selection mode: 读盘, 撤单, 打印 and 图查询.
QStringList selectionDisabled();

}  // namespace regcommands
