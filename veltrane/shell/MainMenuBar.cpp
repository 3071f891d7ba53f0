/*
 * Builds the menu bar from one flat table and then enables the items whose commands are
 * registered. The constructor walks the rows in order, hangs each under the menu last opened one
 * level up, and files its action by name, disabled unless it is a top-level menu. enableItems
 * looks those names up in the command registry, so it has an effect only once the commands are
 * registered; MAINMENU connects the same names to the same commands.
 */
#include "veltrane/shell/MainMenuBar.h"

#include "common/gui/ui/CommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace veltrane {

namespace {

// One row of the menu: a submenu ("" caption ends it), an item, or a separator ("-").
struct Entry {
  int depth;         // 0 top-level menu, 1 item or submenu, 2 item of a submenu
  const char* name;  // object name; "-" for a separator
  const char* caption;
  const char* shortcut;
  // Such a row opens a menu that later rows fill; only depths 0 and 1 fit, as menus has two slots.
  bool submenu;
};

// Row order is the structure: CK_STAT opens a submenu, the three depth 2 rows after it land there,
// and CK_STAT1 replaces it as the open one. Names double as command keys, so a name that matches
// no registered command leaves its item grey.
const Entry kMenu[] = {
    {0, "MENU_RC(0)", "日常业务(&D)", "", true},
    {1, "MENU_RCITEM(0)", "规划矿区(&G)", "", false},
    {1, "-", "", "", false},
    {1, "MENU_RCITEM(2)", "划定矿区范围(&I)", "", false},
    {1, "MENU_RCITEM(3)", "采矿权新立申请(&R)", "", false},
    {1, "MENU_RCITEM(4)", "采矿权变更申请(&U)", "", false},
    {1, "MENU_RCITEM(5)", "采矿权延续申请(&E)", "", false},
    {1, "MENU_RCITEM(6)", "采矿权转让申请(&C)", "", false},
    {1, "MENU_RCITEM(7)", "采矿权注销申请(&F)", "", false},
    {1, "-", "", "", false},
    {1, "MENU_RCITEM(9)", "采矿权处罚管理(&T)", "", false},
    {1, "MENU_RCITEM(10)", "采矿权到期检查(&C)", "", false},
    {1, "MENU_RCITEM(11)", "采矿权使用费(&K)", "", false},
    {1, "MENU_RCITEM(12)", "采矿权价款(&J)", "", false},
    {1, "-", "", "", false},
    {1, "MENU_RCITEM(14)", "退出(&X)", "Ctrl+Q", false},
    {0, "MENU_GR", "查询浏览(&O)", "", true},
    {1, "Map_Query", "图形查询浏览(&G)", "", false},
    {1, "DB_Query", "数据库查询(&D)", "", false},
    {1, "Licence_Query", "许可证号查询(&Q)", "F9", false},
    {1, "-", "", "", false},
    {1, "QY_STAT", "采矿价款统计(&C)", "", false},
    {1, "CK_STAT", "标准统计(&S)", "", true},
    {2, "Total_sta_SUB(0)", "按经济类型(&J)", "", false},
    {2, "Total_sta_SUB(1)", "按登记类别(&D)", "", false},
    {2, "Total_sta_SUB(2)", "按发证机关(&F)", "", false},
    {1, "CK_STAT1", "年度统计(&N)", "", true},
    {2, "Total_sta1_SUB(0)", "按经济类型(&J)", "", false},
    {2, "Total_sta1_SUB(1)", "按登记类别(&D)", "", false},
    {2, "Total_sta1_SUB(2)", "按发证机关(&F)", "", false},
    {1, "MENU_TJITEM", "发证情况(&F)", "", true},
    {2, "TJ_FZSUB(0)", "按矿种(&K)", "", false},
    {2, "TJ_FZSUB(2)", "按发证机关(&Q)", "", false},
    {0, "MENU_GJ", "工具(&T)", "", true},
    {1, "Coor_Tans", "坐标转换(&T)", "", false},
    {1, "-", "", "", false},
    {1, "SET_PARM", "参数设置(&U)", "", false},
    {1, "dic", "数据词表(&D)", "", false},
    {1, "-", "", "", false},
    {1, "DBASE_DIVI", "数据库拆分(按省)(&V)", "", false},
    {1, "mnu_transmapgis", "转换通用GIS明码格式", "", false},
    {1, "mnu_FourPnts", "出图控制点转MAPGIS明码", "", false},
    {1, "-", "", "", false},
    {1, "WINP", "窗口层叠(&W)", "", false},
    {0, "MENU_WH", "系统维护(&M)", "", true},
    {1, "DB_OUT", "数据库导出(&O)", "", false},
    {1, "DB_IN", "数据库导入(&I)", "", false},
    {1, "-", "", "", false},
    {1, "DB_Check", "Veridane(&C)", "", false},
    {1, "-", "", "", false},
    {1, "Trans_To_Layer", "导入矿权数据到图层(&T)", "", false},
    {1, "SET_LAYER", "图层显示配置(&Y)", "", false},
    {1, "mnu_ManageMap", "图层管理器", "", false},
    {1, "-", "", "", false},
    {1, "DOC", "发文管理(&D)", "", false},
    {1, "LOG", "系统操作日志(&L)", "", false},
    {1, "-", "", "", false},
    {1, "SSS", "登记至远程服务器", "F8", false},
    {0, "MENU_HP", "帮助(&H)", "", true},
    {1, "MENU_HPITEM(0)", "目录和索引(&C)", "F1", false},
    {1, "-", "", "", false},
    {1, "MENU_About(2)", "关于Quarvex(&A)...", "", false},
};

}  // namespace

MainMenuBar::MainMenuBar(QMenuBar* bar) {
  QMenu* menus[2] = {nullptr, nullptr};  // the open menu at depth 0 and the open submenu at depth 1
  for (const Entry& entry : kMenu) {
    const QString name = QString::fromUtf8(entry.name);
    // The parent is the menu open one level up: a depth 2 row goes into menus[1]. Separators and
    // plain items need depth 1 or more, since the casts below take owner for a QMenu.
    QWidget* owner = entry.depth == 0 ? static_cast<QWidget*>(bar) : menus[entry.depth - 1];
    // Separators leave here before anything is filed, so their shared name never becomes a key.
    if (name == QLatin1String("-")) {
      static_cast<QMenu*>(owner)->addSeparator();
      continue;
    }
    const QString caption = QString::fromUtf8(entry.caption);
    if (entry.submenu) {
      QMenu* menu = entry.depth == 0 ? bar->addMenu(caption) : menus[0]->addMenu(caption);
      menu->setObjectName(name);
      menu->menuAction()->setObjectName(name);
      mItems.insert(name, menu->menuAction());
      // A submenu is enabled once one of its items is.
      if (entry.depth == 1) menu->menuAction()->setEnabled(false);
      menus[entry.depth] = menu;
      continue;
    }
    QAction* action = static_cast<QMenu*>(owner)->addAction(caption);
    action->setObjectName(name);
    if (*entry.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
    action->setEnabled(false);
    mItems.insert(name, action);
    // Remembers which submenu title to wake when this item is enabled.
    if (entry.depth == 2) mSubmenuOf.insert(name, menus[1]->menuAction());
  }
}

void MainMenuBar::enableItems(const ui::CommandRegistry& commands) {
  for (auto it = mItems.constBegin(); it != mItems.constEnd(); ++it) {
    // Menu titles are skipped because their items decide their state; a registry lookup here could
    // grey out a whole menu.
    if (it.value()->menu()) continue;
    const bool enabled = commands.isEnabled(it.key());
    it.value()->setEnabled(enabled);
    // One enabled item is enough to open its submenu; items directly in a top-level menu have no
    // entry and yield null.
    if (enabled)
      if (QAction* submenu = mSubmenuOf.value(it.key())) submenu->setEnabled(true);
  }
}

}  // namespace veltrane
