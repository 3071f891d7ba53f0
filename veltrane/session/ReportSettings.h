#pragma once
// The settings of one statistics report (Report_Settings): page layout and numbering of its printed
// sheet, the names printed under it, title and subtitle, and the period with its filters. Each of
// the three reports keeps one instance for the program's run (never stored); its window fills the
// defaults on its first opening, its settings dialog edits it.

#include <QDate>
#include <QString>

namespace session {

struct Report_Settings {
  bool Initialised = false;
  float Top_Margin = 0;   // cm
  float Left_Margin = 0;  // cm
  bool Page_No_On = false;
  qint16 First_Page_No = 0;
  qint16 Page_No_Style = 0;  // 0 单独页码, 1 两边加'-', 2 两边加'.'
  qint16 Page_No_Pos = 0;    // 0 居左, 1 居右, 2 居中, 3 左右交错
  float Bottom_Margin = 0;   // cm
  QString Title;
  QString Sub_Title;
  bool Auto_Sub_Title = false;
  QString Reviewer;     // 审核人
  QString Preparer;     // 制表人
  QString Report_Unit;  // 填报单位
  qint16 First_Year = 0;
  qint16 Last_Year = 0;
  qint16 Price_Mode = 0;   // 0 按年度分期, 1 按总价款
  qint16 Period_Type = 0;  // 1 按年度, 2 按季度, 3 按月份, 4 自定义
  QDate Start_Date;
  QDate End_Date;
  bool Own_Level_Only = false;  // 仅统计本级发证项目
  bool Write_Log = false;       // 写入统计日志文件

  /// The defaults of the price-payment statistics: last year, margins 2.0 / 1.5 / 1.5 cm.
  static Report_Settings priceDefaults(const QString& unitCode, const QDate& today);
  /// The defaults of the licence-issuance statistics: last year's period, its subtitle, the log on.
  static Report_Settings issueDefaults(const QString& unitCode, const QDate& today);
  /// The defaults of the main-mineral statistics: last year by year, own level only, auto subtitle.
  static Report_Settings mineralDefaults(const QString& unitCode, const QDate& today);
};

/// What a settings dialog tells its report: nothing changed, redraw, recompute.
enum class SettingsChange : quint8 { None = 0, Layout = 1, Figures = 2 };

namespace report_settings_detail {

// The fields every report fills the same way.
inline Report_Settings common(const QString& unitCode, const QDate& today, float top, float left) {
  Report_Settings s;
  s.Initialised = true;
  s.Top_Margin = top;
  s.Left_Margin = left;
  s.Bottom_Margin = 1.5f;
  s.Page_No_On = false;
  s.First_Page_No = 1;
  s.Page_No_Style = 2;
  s.Page_No_Pos = 2;
  s.Report_Unit = unitCode.mid(6).trimmed();
  s.Start_Date = QDate(today.year() - 1, 1, 1);
  s.End_Date = QDate(today.year() - 1, 12, 31);
  s.Sub_Title = QString::number(s.Start_Date.year()) + QStringLiteral("年");
  return s;
}

}  // namespace report_settings_detail

inline Report_Settings Report_Settings::priceDefaults(const QString& unitCode, const QDate& today) {
  Report_Settings s = report_settings_detail::common(unitCode, today, 2.0f, 1.5f);
  s.First_Year = qint16(today.year() - 1);
  s.Last_Year = qint16(today.year() - 1);
  return s;
}

inline Report_Settings Report_Settings::issueDefaults(const QString& unitCode, const QDate& today) {
  Report_Settings s = report_settings_detail::common(unitCode, today, 1.5f, 1.2f);
  s.Title = QStringLiteral("矿产资源勘查许可证及采矿许可证发证情况");
  s.Own_Level_Only = false;
  s.Write_Log = true;
  return s;
}

inline Report_Settings Report_Settings::mineralDefaults(const QString& unitCode, const QDate& today) {
  Report_Settings s = report_settings_detail::common(unitCode, today, 2.5f, 2.0f);
  s.Title = QStringLiteral("主要矿种采矿许可证发放情况");
  s.Auto_Sub_Title = true;
  s.Period_Type = 1;
  s.Own_Level_Only = true;
  return s;
}

}  // namespace session
