#pragma once
// The report parameters (上报数据参数 of the tool's parameter database): which tables of the report
// database take part in the report and which of their fields stay out.

#include <QList>
#include <QString>

namespace veridane {

struct ReportParamRow {
  QString table;      // 表名
  QString fields;     // 字段名: a field is left out when its name occurs anywhere in this text
  QString condition;  // 条件: kept with the row; the report copies every row of a table
};

class ReportParams {
 public:
  explicit ReportParams(QList<ReportParamRow> rows = {}) : mRows(std::move(rows)) {}

  /// Load_Report_Para: the rows of 上报数据参数 in the parameter database file (only read), Null as
  /// "". A file or table that cannot be read gives no rows (the report then takes every table).
  static ReportParams load(const QString& parameterFile);

  /// Is_Report_Table: without rows every table except the five code tables and names holding
  /// " 查询"; with rows, a table some row names (exact, case-sensitive).
  bool Is_Report_Table(const QString& table) const;
  /// Is_Field_Left_Out: the first row naming the table decides whether the field's name occurs in
  /// its 字段名; false when no row names the table.
  bool Is_Field_Left_Out(const QString& table, const QString& field) const;

  const QList<ReportParamRow>& rows() const { return mRows; }

 private:
  QList<ReportParamRow> mRows;
};

}  // namespace veridane
