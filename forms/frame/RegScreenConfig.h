#pragma once
// What a registration screen supplies to the frame: its table and pending type, captions, window size
// and cascade step, list columns and status texts, pages, toolbar buttons and the few switches by
// which the seven screens differ. Everything else is the frame's.

#include "forms/frame/PageHost.h"
#include "forms/frame/RegCommands.h"
#include "forms/frame/RegToolbar.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace forms {

enum class AfterPageSwitch {
  FitPage,      // adjust_pic for the page shown
  WholeLayout,  // the window's whole layout (Resize)
  Nothing
};

struct RegScreenConfig {
  QString table;            // the case table ("采矿申请登记")
  int formFlag = 0;         // the window's flag among the open case screens (RegFormFlag)
  qint16 pendingType = 10;  // 项目类型 of a new application
  QString caption;          // window caption ("采矿申请登记")
  QString browseCaption;    // caption of the read-only viewer; empty: the screen has no browse mode
  int helpContext = 0;
  QSizeF windowSize;              // outer width × height at opening (twips)
  QPointF cascadeStep{450, 250};  // offset per other registration window open (twips)
  double listPanelWidth = 1965;   // Pic3's width at opening (twips)

  QStringList listColumns;  // Combo2's entries; the first is chosen when the window opens
  /// Condition of the pending list without "where"; empty lists every row (no pending mode).
  QString pendingCondition = QStringLiteral("项目类型 < 100 or 项目类型 is Null");
  bool hasSelectionMode = true;  // OPEN lists chosen rows; 返回受理 returns
  /// The window takes a licence handed over before it loads (RegState::querySelection) and opens on it. Only the
  /// new-registration screen is handed one (licence query, 调库's viewer); the other screens open from the
  /// menu in pending mode whatever a viewer left there. Rows picked for the screen's own table (the record
  /// picker's 申请序号) every screen with a selection mode opens on, listing those rows alone.
  bool takesHandedSelection = false;
  bool editsCountInSelection = true;  // edits in selection mode mark the record modified
  bool checkBeforeAskedSave = true;   // Yes to the save question runs Check01 before Save_Data
  QString archiveTable;               // read when the case table has no row ("项目档案"); empty: none

  QString pendingStatus;    // panel 1 in pending mode ("新立申请")
  QString selectionStatus;  // panel 1 in selection and browse mode
  QString emptyStatus;      // panel 1 for an empty list (usually pendingStatus)
  QStringList statusDesignTexts{QStringLiteral("项目类型"), QStringLiteral("矿山名称"),
                                QStringLiteral("当前记录/总记录数"), QStringLiteral("日期")};

  std::vector<RegPageSpec> pages;  // the tabs in order
  PageHost::Options pageOptions;
  bool strictScrollOnResize = false;  // Resize shows a bar only when the page exceeds the room
  AfterPageSwitch afterPageSwitch = AfterPageSwitch::FitPage;

  /// The toolbar; the standard one, or the standard one with the screen's own buttons
  /// (regcommands::standardToolbar).
  std::vector<RegToolButtonSpec> toolbar = regcommands::standardToolbar();
  /// Buttons disabled in selection mode (besides SAVE, which follows the modified flag).
  QStringList selectionDisabledKeys = regcommands::selectionDisabled();
};

}  // namespace forms
