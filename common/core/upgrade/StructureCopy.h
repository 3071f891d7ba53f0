#pragma once
// Fills the work database from the source, table by table: every target column takes the source
// column of the same name (letter case ignored) when their type classes agree; an old date of a year
// from 100 to 1000 becomes Null with a message naming table, row, field and value; 经济类型 is
// recoded; a row the work database refuses is dropped with the failure message, the next row follows.
// A source whose rows differ in number from what its catalogue counts (fewer or more) is damaged: the
// run stops and keeps nothing.

#include "common/core/db/TableCopy.h"
#include "common/core/upgrade/RunContext.h"

#include <QDateTime>

namespace upgrade {

class StructureCopy {
 public:
  explicit StructureCopy(RunContext& context) : mContext(context) {}

  /// Copies every table of the list. A table missing on either side is reported
  /// ("数据库中表 [t] 不存在...") and passed over; 行政区代码 is emptied and copied when the region
  /// codes are kept from the source, passed over otherwise.
  void copyTables(const QStringList& tables);

  /// The import-only mode: the work database's 行政区代码 emptied and filled from the source's by
  /// name and type class alone.
  void importRegionCodes();

  /// True for a date the old registers hold by mistake: a year from 100 to 1000.
  static bool isBadDate(const QDateTime& value);
  /// The bad-date message: "[t]表第<row>条记录字段[<field>]日期型数据:<value>错误...".
  static QString badDateText(const QString& table, qint64 row, const QString& field, const QDateTime& value);

 private:
  enum class Rule { Conversion, NameAndClass };
  struct FieldPlan {
    QString name;       // target column
    int sourceIndex;    // -1: the source lacks it
    short sourceClass;  // FieldTypeClass of the source column
    short targetClass;  // FieldTypeClass of the target column
    bool ecoType;       // 经济类型: recoded
  };
  std::vector<FieldPlan> plan(const QString& table, Rule rule);
  /// The field rule in SQL over the source's columns, for a copy inside SQLite: what it gives an
  /// ordinary row, and the rows it must see itself (bad dates, an economic type that cannot be recoded).
  static db::TableCopy::Mapping mapping(const std::vector<FieldPlan>& plan, const std::vector<SourceColumn>& source);
  void copyTable(const QString& table, Rule rule);
  /// The copy of a table from a reader that is no database file, checked against the row count of
  /// the source's catalogue: rows fewer or more than counted, or a read that fails, stop the run as
  /// a damaged source.
  void copyWhole(db::TableCopy& copy, const QString& table, qint64 catalogued);
  /// Fills the row's columns and values by the field rule; false when a value cannot be set.
  void fillRow(const QString& table, qint64 row, const db::Record& source, const std::vector<FieldPlan>& plan,
               QStringList& columns, QVariantList& values);
  std::vector<std::pair<QString, int>> targetColumns(const QString& table);

  RunContext& mContext;
};

}  // namespace upgrade
