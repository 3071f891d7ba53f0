#pragma once
// The pictures of the history drawings: one icon per record kind (新立, 变更, 延续, 换证, 注销), the
// year tick, and the legend's texts. The timeline, its legend and the detail window share them.

#include <QColor>
#include <QPixmap>
#include <QString>

namespace veridane::kindicons {

/// The icon of a record kind: 1 and 6 新立, 2 变更, 3 延续, 4 换证, 7 注销. Any other kind gets a
/// grey icon of its own, so that every record can be seen and picked.
QPixmap icon(int kind);
/// The legend text of a kind ("- 新立项目" ...); "" for a kind without one.
QString legendText(int kind);
/// The picture of a year tick.
QPixmap tick();

/// The state mark of a record: its colour and tooltip ("登记", "注销", "档案").
QColor stateColour(int state, int kind);
QString stateTip(int state, int kind);

}  // namespace veridane::kindicons
