/*
 * Copies tables from the source into the work database, matching columns by name and type class.
 * plan works out the matches once per table; mapping turns them into SQL expressions for a source
 * that is a database file, and fillRow applies them to single records. copyTable picks the route:
 * copyMapped for a database file, copyWhole with its check of the row count for other sources.
 * Rows of one table can go through either mapping or fillRow, so a rule changed in one must be
 * changed in the other.
 */
#include "common/core/upgrade/StructureCopy.h"

#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/helpers/EcoTypeRecode.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/RunDisplay.h"
#include "common/core/upgrade/SqliteSourceReader.h"

namespace upgrade {

namespace {

// Registration, the SQL of mapping and the removal must all use this one name.
const QString kEcoFunction = QStringLiteral("mrr_eco_type");

int indexOfColumn(const std::vector<SourceColumn>& columns, const QString& name) {
  // Column names match in any case, unlike table names, which tableExists compares exactly.
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// Field_Str: the value as text, "" for Null; whole numbers without decimals.
QString fieldStr(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.typeId() == QMetaType::Double) {
    const double d = value.toDouble();
    if (d == double(qint64(d))) return QString::number(qint64(d));
    // 15 digits hide binary rounding: 0.1 + 0.2 reads "0.3".
    return QString::number(d, 'g', 15);
  }
  return value.toString();
}

}  // namespace

bool StructureCopy::isBadDate(const QDateTime& value) {
  const int year = value.date().year();
  // Both bounds are included: years 100 and 1000 are bad, 99 and 1001 pass. The condition in
  // mapping must keep the same range.
  return value.isValid() && year >= 100 && year <= 1000;
}

QString StructureCopy::badDateText(const QString& table, qint64 row, const QString& field, const QDateTime& value) {
  // Midnight is taken as a date without a time: 3 May of year 201 reads "0201/5/3", and at half
  // past eight "0201/5/3 08:30:00".
  const QString shown = value.time() == QTime(0, 0) ? value.toString(QStringLiteral("yyyy/M/d"))
                                                    : value.toString(QStringLiteral("yyyy/M/d hh:mm:ss"));
  return QStringLiteral("[") + table + QStringLiteral("]表第") + QString::number(row) + QStringLiteral("条记录字段[") +
         field + QStringLiteral("]日期型数据:") + shown + QStringLiteral("错误...");
}

std::vector<std::pair<QString, int>> StructureCopy::targetColumns(const QString& table) {
  std::vector<std::pair<QString, int>> out;
  mContext.errors.check(mContext.work.forEachRow(
      QStringLiteral("select name, type from pragma_table_info(?)"), {table}, [&](const db::Record& row) {
        const QString name = row.text(QStringLiteral("name"));
        // The target's types go through the same function as those of a database file source, so
        // the classes of both sides can be compared.
        out.emplace_back(name, SqliteSourceReader::adoTypeOfDeclared(row.text(QStringLiteral("type")), table, name));
        return true;
      }));
  return out;
}

std::vector<StructureCopy::FieldPlan> StructureCopy::plan(const QString& table, Rule rule) {
  const std::vector<SourceColumn> source = mContext.source.columns(table);
  std::vector<FieldPlan> out;
  for (const auto& [name, adoType] : targetColumns(table)) {
    const int at = indexOfColumn(source, name);
    // The plan follows the target's column order, while sourceIndex points into the source record.
    // A column the source lacks gets index -1 and a dummy class 0; fillRow and mapping must skip
    // it before they look at the class.
    out.push_back({name, at, at >= 0 ? db::FieldTypeClass(source[size_t(at)].adoType) : short(0),
                   db::FieldTypeClass(adoType), rule == Rule::Conversion && name == schema::kEconomicType});
  }
  return out;
}

void StructureCopy::fillRow(const QString& table, qint64 row, const db::Record& source,
                            const std::vector<FieldPlan>& plan, QStringList& columns, QVariantList& values) {
  // The two lists grow in step, entry by entry. A column that gets no value, for example because
  // its classes differ, is left out of both.
  columns.clear();
  values.clear();
  const auto set = [&](const QString& name, const QVariant& value) {
    columns << name;
    values << value;
  };
  for (const FieldPlan& f : plan) {
    if (f.sourceIndex < 0) continue;
    const QVariant v = source.value(f.sourceIndex);
    // Dates come before the other rules. A bad date is told to the user and becomes Null even
    // where the target column is no date, but it is not counted as a failure. A text that could
    // not be read as a date is no QDateTime and goes into a date column unchanged.
    if (f.sourceClass == 2) {
      if (v.isNull()) {
        if (f.targetClass == 2) set(f.name, QVariant());
      } else if (v.typeId() == QMetaType::QDateTime && isBadDate(v.toDateTime())) {
        mContext.tell({badDateText(table, row, f.name, v.toDateTime()), QStringLiteral("错误"), ui::MsgIcon::Critical});
        set(f.name, QVariant());
      } else if (f.targetClass == 2) {
        set(f.name, v);
      }
    } else if (f.ecoType) {
      // A value without a code counts as a failure and leaves only this column out; the rest of
      // the row is still filled.
      if (const std::optional<qint16> code = glossary::Recode_EcoType(fieldStr(v)))
        set(f.name, int(*code));
      else
        mContext.errors.fail();
    } else if (f.sourceClass == f.targetClass) {
      set(f.name, v);
    }
  }
}

db::TableCopy::Mapping StructureCopy::mapping(const std::vector<FieldPlan>& plan,
                                              const std::vector<SourceColumn>& source) {
  db::TableCopy::Mapping m;
  QStringList marked;
  for (const FieldPlan& f : plan) {
    if (f.sourceIndex < 0) continue;
    const QString column = db::quoteName(source[size_t(f.sourceIndex)].name);
    if (f.sourceClass == 2) {
      // Added before the target class is looked at, because fillRow reports a bad date even for a
      // column whose target is no date.
      marked << QStringLiteral("mrr_date_year(%1) between 100 and 1000").arg(column);
      if (f.targetClass != 2) continue;
      m.columns << f.name;
      m.expressions << QStringLiteral("mrr_stored_date(%1)").arg(column);
    } else if (f.ecoType) {
      marked << QStringLiteral("%1(%2) is null").arg(kEcoFunction, column);
      m.columns << f.name;
      m.expressions << QStringLiteral("%1(%2)").arg(kEcoFunction, column);
    } else if (f.sourceClass == f.targetClass) {
      m.columns << f.name;
      m.expressions << column;
    }
  }
  // One true term is enough to pick out a row: with two date columns, a bad year in either sends
  // the whole row through fillRow.
  m.hookCondition = marked.join(QStringLiteral(" or "));
  return m;
}

void StructureCopy::copyTable(const QString& table, Rule rule) {
  RunDisplay& display = mContext.display();
  const qint64 count = mContext.source.rowCount(table);
  // A table that cannot be counted is reported and skipped; the run goes on with the next one.
  if (count < 0) {
    mContext.errors.fail();
    return;
  }
  // Every table is read, also one whose catalogue counts no row: a damaged catalogue may say 0.
  const std::vector<FieldPlan> fields = plan(table, rule);
  // startProgress needs a row number above 0, so an empty table shows no bar.
  if (count > 0) display.startProgress(count);
  // The table's rows run in one transaction of the work database; a row it refuses is reported and
  // dropped, the rows before and after it are kept. From a database file SQLite copies the rows
  // itself and only a row with a bad date or an economic type that cannot be recoded, or one the work
  // database refuses, takes the field rule here.
  db::Connection* file = mContext.source.databaseFile();
  // Declared before copy, so it is destroyed after it; keep this order.
  ui::HeldMessages later;  // what the rows tell comes after the table's transaction
  std::optional<db::TableCopy> copy;
  if (file)
    copy.emplace(*file, mContext.work);
  else
    copy.emplace(mContext.work);
  const std::vector<SourceColumn> sourceColumns = mContext.source.columns(table);
  // These are positions in the source record, as withDates expects, not positions in the plan.
  std::vector<int> dates;
  for (const FieldPlan& f : fields)
    if (f.sourceIndex >= 0 && f.sourceClass == 2) dates.push_back(f.sourceIndex);
  qint64 shown = 0;
  copy->setProgress([&](qint64 done) {
    // done is a running total and may jump: from 100 to 250 the bar takes 150 single steps.
    for (; shown < done; ++shown) display.stepProgress();
  });
  copy->setRowHook([&](qint64 number, const db::Record& source, db::TableCopy::Row& row) {
    // Records taken from a database file still hold their dates as texts. Without withDates the
    // test for a bad date, which looks for a QDateTime, would not catch them.
    fillRow(table, number, file ? SqliteSourceReader::withDates(source, dates) : source, fields, row.columns,
            row.values);
    return true;
  });
  copy->setRefusedRow([&](qint64, const db::DbResult& failure) {
    mContext.errors.check(failure);
    return true;
  });
  if (file) {
    // Must be registered before copyMapped, whose SQL calls it. It uses the same recoding as
    // fillRow and gives Null for a value without a code, which is just what the condition in
    // mapping looks for.
    mContext.errors.check(mContext.work.addFunction(kEcoFunction, 1, [](const QVariantList& args) {
      const std::optional<qint16> code = glossary::Recode_EcoType(fieldStr(args.at(0)));
      return std::optional<QVariant>(code ? QVariant(int(*code)) : QVariant());
    }));
    mContext.errors.check(copy->copyMapped(table, table, mapping(fields, sourceColumns)));
    mContext.work.removeFunction(kEcoFunction, 1);
  } else {
    copyWhole(*copy, table, count);
  }
  display.hideProgress();
}

void StructureCopy::copyWhole(db::TableCopy& copy, const QString& table, qint64 catalogued) {
  // The rows are counted as they arrive: a damaged file can give fewer than its catalogue holds
  // without a failure of the read (pages the reader cannot follow are passed over), or more (pages
  // of other rows followed by mistake), and its catalogue can count wrong.
  qint64 received = 0;
  // Kept apart from copied, so that a failed read of the source can be told from a failure on the
  // work database's side.
  db::DbResult read = db::DbResult::success();
  const db::DbResult copied = copy.copyFrom(
      [&](const std::function<bool(const db::Record&)>& visit) {
        read = mContext.source.forEachRow(table, [&](const db::Record& row) {
          // Counted before the row is handed on, so a row the work database refuses still counts
          // as received.
          ++received;
          return visit(row);
        });
        return read;
      },
      table);
  // The order matters: the count is compared only after a complete read and copy. With 120 rows
  // catalogued and 118 received the run stops; a failure of the copy alone is counted and the run
  // goes on.
  if (!read)
    mContext.errors.sourceDamaged(RunErrors::unreadableTableText(table));
  else if (!copied)
    mContext.errors.fail();
  else if (received != catalogued)
    mContext.errors.sourceDamaged(RunErrors::rowCountText(table, catalogued, received));
}

void StructureCopy::copyTables(const QStringList& tables) {
  for (const QString& t : tables) {
    // runConversionSteps looks at the flag only between steps, so the tables after a damaged one
    // have to be held back here.
    if (mContext.errors.stopped()) return;
    // A table missing on either side brings a warning but no counted failure.
    if (!mContext.source.tableExists(t) || !mContext.work.tableExists(t)) {
      mContext.tell({QStringLiteral("数据库中表 [") + t + QStringLiteral("] 不存在..."), QStringLiteral("提示"),
                     ui::MsgIcon::Warning});
      continue;
    }
    if (t == schema::kDistrictCodeTable) {
      // Without keepRegionCodes the table is left alone and keeps the template's rows. Otherwise
      // those rows are deleted first, so that the source's codes replace them instead of joining
      // them.
      if (!mContext.keepRegionCodes) continue;
      mContext.errors.check(mContext.work.execute(QStringLiteral("delete * from ") + schema::kDistrictCodeTable));
    }
    mContext.display().setStatus(QStringLiteral("正在转换[") + t + QStringLiteral("]..."));
    copyTable(t, Rule::Conversion);
  }
}

void StructureCopy::importRegionCodes() {
  mContext.errors.check(mContext.work.execute(QStringLiteral("delete * from ") + schema::kDistrictCodeTable));
  mContext.display().setStatus(QStringLiteral("正在导入[行政区代码]..."));
  // Unlike in copyTables, a missing table counts as a failure here.
  if (!mContext.source.tableExists(schema::kDistrictCodeTable)) {
    mContext.errors.fail();
    return;
  }
  // NameAndClass switches off the recoding of the economic type; columns are taken by name and
  // class alone.
  copyTable(schema::kDistrictCodeTable, Rule::NameAndClass);
}

}  // namespace upgrade
