#pragma once
// The settings of one statistics report, kept in memory for the program's run: page layout and
// numbering, the names under the sheet, title and subtitle, and the period with its filters. Each
// report window fills its defaults at its first opening in a run.

#include <QDate>
#include <QString>

namespace statistics {

struct Report_Settings {
  bool Initialised = false;
  float Top_Margin = 0;  // cm
  float Left_Margin = 0;
  bool Page_No_On = false;
  qint16 First_Page_No = 1;
  qint16 Page_No_Style = 2;  // 0 单独页码, 1 两边加'-', 2 两边加'.'
  qint16 Page_No_Pos = 2;    // 0 页码居左, 1 页码居右, 2 页码居中, 3 左右交错
  float Bottom_Margin = 0;   // cm
  QString Title;
  QString Sub_Title;
  bool Auto_Sub_Title = false;
  QString Reviewer;
  QString Preparer;
  QString Report_Unit;
  qint16 First_Year = 0;
  qint16 Last_Year = 0;
  qint16 Price_Mode = 0;   // 0 按年度分期, 1 按总价款
  qint16 Period_Type = 1;  // 1 按年度, 2 按季度, 3 按月份, 4 自定义
  QDate Start_Date;
  QDate End_Date;
  bool Own_Level_Only = false;
  bool Write_Log = false;
};

/// The authority's name: gUnitCode from its seventh character on, trimmed.
QString reportUnitOf(const QString& unitCode);
/// "yyyy年m月d日/yyyy年m月d日" of the period.
QString periodText(const Report_Settings& settings);

}  // namespace statistics
