#include "veltrane/exchange/ImportMerge.h"

#include <algorithm>
#include "veltrane/exchange/ExchangeTexts.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/SerialNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/RunDisplay.h"
#include "common/core/upgrade/SqliteSourceReader.h"

#include <QSet>
#include <algorithm>
#include <utility>

namespace exchange {

namespace {

const QString& kFees = schema::kUseFeeTable;
const QString kRemark = QStringLiteral("备注");
const QString kKnownKey = QStringLiteral("mrr_import_known");

bool isDateType(int ado) {
  return ado == db::ado::Date || ado == db::ado::DBDate || ado == db::ado::DBTime || ado == db::ado::DBTimeStamp;
}

bool isTextType(int ado) {
  return ado == db::ado::Char || ado == db::ado::WChar || ado == db::ado::VarChar || ado == db::ado::LongVarChar ||
         ado == db::ado::VarWChar || ado == db::ado::LongVarWChar;
}

// The ADO type of a register column, from the structure; 0 for a column it does not know.
int registerType(const QString& table, const QString& column) {
  const db::TableDef* def = db::schemaTable(table);
  const db::ColumnDef* c = def ? def->column(column) : nullptr;
  return c ? db::adoTypeOf(c->type) : 0;
}

// The export's columns, then the row's id (kSourceRowId), which names it in the clerk's answers; rows
// of one key in the order of their ids, as ImportRuns takes them.
QString selectText(const MergeTable& spec) {
  if (spec.completedOnly)
    return QStringLiteral("select *, rowid as %1 from %2 where 项目类型>1000 order by %3 Asc, rowid")
        .arg(kSourceRowId, spec.table, spec.key);
  return QStringLiteral("select *, rowid as %1 from %2  order by 许可证号 Asc, rowid").arg(kSourceRowId, spec.table);
}

// The rows of selectText in the same order with only the columns that askFirst needs (the key, the
// licence of a pair-keyed table, the matched columns) among those the export's table has, and the row id.
QString askText(const MergeTable& spec, const QStringList& present) {
  QStringList wanted{spec.key, schema::kLicenceNo, spec.second};
  wanted += spec.matchAlso;
  QStringList columns;
  for (const QString& column : std::as_const(wanted))
    if (!column.isEmpty() && present.contains(column) && !columns.contains(db::quoteName(column)))
      columns << db::quoteName(column);
  columns << QStringLiteral("rowid as ") + kSourceRowId;
  return QStringLiteral("select %1 from %2%3 order by %4 Asc, rowid")
      .arg(columns.join(u','), spec.table, spec.completedOnly ? QStringLiteral(" where 项目类型>1000") : QString(),
           spec.completedOnly ? spec.key : schema::kLicenceNo);
}

// The number of rows of selectText, counted without reading them in order.
QString countText(const MergeTable& spec) {
  return QStringLiteral("select count(*) from %1%2")
      .arg(spec.table, spec.completedOnly ? QStringLiteral(" where 项目类型>1000") : QString());
}

QString completedFilter(const MergeTable& spec) {
  return spec.completedOnly ? QStringLiteral("项目类型>1000 and ") : QString();
}

MergeTable caseTable(const QString& table, const QString& key = schema::kLicenceNo) {
  return {table, key, {}, {}, true, true, {schema::kCaseSerial}};
}

}  // namespace

const std::vector<MergeTable>& importTables() {
  static const std::vector<MergeTable> tables = {
      caseTable(schema::kRegisterTable),
      caseTable(schema::kDelineationTable, QStringLiteral("矿区名称")),
      {kDocuments,
       schema::kLicenceNo,
       QStringLiteral("公文类别"),
       {QStringLiteral("公文类别")},
       false,
       true,
       {QStringLiteral("序号")}},
      {kFees,
       schema::kLicenceNo,
       QStringLiteral("缴费年度"),
       {QStringLiteral("缴费年度")},
       false,
       false,
       {schema::kLicenceNo, QStringLiteral("缴费年度")}},
      caseTable(schema::kChangeTable),
      caseTable(schema::kExtensionTable),
      {schema::kArchiveTable, schema::kLicenceNo, {}, {}, false, true, {schema::kCaseSerial, schema::kLicenceNo}},
      {schema::kPenaltyTable, schema::kLicenceNo, {}, {}, false, true, {QStringLiteral("序号")}},
      caseTable(schema::kCancellationTable),
      caseTable(schema::kTransferTable),
      // The instalments of a licence share 总期数: each one is matched with its own 期数 as well, so
      // that merging a plan overwrites every instalment with its own and not all with the first.
      {schema::kPriceTable,
       schema::kLicenceNo,
       QStringLiteral("总期数"),
       {QStringLiteral("总期数"), QStringLiteral("期数")},
       false,
       false,
       {schema::kLicenceNo, QStringLiteral("总期数"), QStringLiteral("期数")}},
  };
  return tables;
}

struct ImportMerge::Columns {
  QStringList source;
  QStringList target;
  std::vector<int> sourceType;
  std::vector<int> targetType;
};

void ImportMerge::play() {
  if (mClip.play) mClip.play();
}

void ImportMerge::stop() {
  if (mClip.stop) mClip.stop();
}

bool ImportMerge::readColumns(const QString& fileName, const MergeTable& spec, Columns& columns) {
  columns.target = mMain.columns(spec.table);
  const db::DbResult read = mSource.forEachRow(
      QStringLiteral("select name, type from pragma_table_info(?)"), {spec.table}, [&](const db::Record& row) {
        const QString name = row.text(QStringLiteral("name"));
        columns.source << name;
        columns.sourceType.push_back(
            upgrade::SqliteSourceReader::adoTypeOfDeclared(row.text(QStringLiteral("type")), spec.table, name));
        return true;
      });
  if (!read || columns.source.isEmpty() || columns.target.isEmpty()) {
    ui::information(mParent,
                    QStringLiteral("【") + spec.table + QStringLiteral("】数据导入有错! \r") +
                        (read ? QStringLiteral("找不到表: ") + spec.table : db::errorText(read)),
                    kTitle);
    return false;
  }
  if (columns.source.size() > columns.target.size()) {
    ui::critical(mParent, QStringLiteral("导入文件[") + fileName + QStringLiteral("]数据库结构不正确！"),
                 QStringLiteral("错误"));
    return false;
  }
  for (const QString& name : columns.target) columns.targetType.push_back(registerType(spec.table, name));
  return true;
}

db::ReadResult<QSet<QString>> ImportMerge::registerKeys(const MergeTable& spec) {
  QSet<QString> keys;
  const QString where = spec.completedOnly ? QStringLiteral(" where 项目类型>1000") : QString();
  const db::DbResult read = mMain.forEachRow(QStringLiteral("select %1 from %2%3").arg(spec.key, spec.table, where),
                                             [&](const db::Record& row) {
                                               keys.insert(db::FieldText(row, spec.key).toUpper());
                                               return true;
                                             });
  if (!read) return read;
  return keys;
}

// The register's rows with the key of a source row (letter case ignored) and its other matched columns.
BoundMatch ImportMerge::matching(const MergeTable& spec, const db::Record& row) {
  BoundMatch m{QStringLiteral("%1upper(%2)=upper(?)").arg(completedFilter(spec), spec.key),
               {db::FieldText(row, spec.key)}};
  for (const QString& column : spec.matchAlso) {
    m.where += QStringLiteral(" and %1=?").arg(column);
    m.params << row.value(column);
  }
  return m;
}

db::ReadResult<bool> ImportMerge::exists(const MergeTable& spec, const db::Record& row) {
  const BoundMatch m = matching(spec, row);
  const auto count =
      mMain.scalar(QStringLiteral("select count(*) from %1 where %2").arg(spec.table, m.where), m.params);
  if (!count.ok()) return count.error();
  return count->toLongLong() > 0;
}

QString ImportMerge::prompt(const MergeTable& spec, const db::Record& row) const {
  const QString tail = QStringLiteral("在【") + spec.table + QStringLiteral("】库内已存在!是否进行覆盖？");
  if (spec.second.isEmpty())
    return spec.key + QStringLiteral("【") + db::FieldText(row, spec.key) + QStringLiteral("】") + tail;
  return schema::kLicenceNo + QStringLiteral("【") + db::FieldText(row, schema::kLicenceNo) + QStringLiteral("】(") +
         spec.second + QStringLiteral(" ") + db::FieldText(row, spec.second) + QStringLiteral(")") + tail;
}

db::DbResult ImportMerge::writeRow(const MergeTable& spec, const Columns& columns, const db::Record& row,
                                   bool overwrite, qint32 number, QVariant* replaced) {
  QStringList names{columns.target.first()};
  QVariantList values{spec.renumber ? QVariant(number) : row.value(0)};
  for (int i = 1; i < columns.source.size(); ++i) {
    const int type = columns.targetType[size_t(i)];
    const QVariant v = row.value(i);
    if (isDateType(type)) {
      names << columns.target[i];
      values << v;
    } else if (isTextType(type)) {
      const QString text = v.isNull() ? QString("") : v.toString();
      // An empty remark of a fee row leaves the register's remark as it is.
      if (spec.table == kFees && columns.target[i] == kRemark && text.isEmpty()) continue;
      names << columns.target[i];
      values << text;
    } else if (columns.sourceType[size_t(i)] == type) {
      names << columns.target[i];
      values << v;
    }
  }
  if (!overwrite) return insertRow(spec.table, names, values);

  // The first of the register's rows with the key (and the second key) takes the row.
  const BoundMatch m = matching(spec, row);
  const QString find = QStringLiteral("select %1 from %2 where %3 order by %1 limit 1")
                           .arg(spec.rowIdentity.join(u','), spec.table, m.where);
  const auto first = mMain.query(find, m.params);
  if (!first) return first.error();
  if (first.isEmpty()) return db::DbResult::success(0);
  *replaced = first.at(0).value(spec.rowIdentity.first());
  QStringList sets;
  for (const QString& name : names) sets << name + QStringLiteral("=?");
  QStringList keys;
  for (const QString& column : spec.rowIdentity) {
    keys << column + QStringLiteral("=?");
    values << first.at(0).value(column);
  }
  return mMain.execute(
      QStringLiteral("update %1 set %2 where %3").arg(spec.table, sets.join(u','), keys.join(QStringLiteral(" and "))),
      values);
}

db::DbResult ImportMerge::insertRow(const QString& table, const QStringList& names, const QVariantList& values) {
  if (!mInsert || table != mInsertTable || names != mInsertNames) {
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    mInsert.reset();
    mInsert = std::make_unique<db::PreparedStatement>(
        mMain, QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(u','), marks.join(u',')));
    mInsertTable = table;
    mInsertNames = names;
  }
  return mInsert->run(values);
}

bool ImportMerge::askToGoOn(QWidget* parent, const Clip& clip, const QString& table, const db::Record& row,
                            const db::DbResult& failure) {
  const QString text = QStringLiteral("【") + table + QStringLiteral("】数据导入有错!,申请序号=") +
                       db::FieldText(row, schema::kCaseSerial) + QStringLiteral(",该记录未被导入。\r") +
                       db::errorText(failure) + QStringLiteral("\r\r        继续导入数据吗？");
  const ui::Message question{text, kTitle, ui::MsgIcon::Information, ui::MsgButtons::YesNo, ui::MsgAnswer::Yes};
  // A failure of the whole table (no row) only says so: what was merged stays, whatever the answer,
  // and the clerk reads it once the import's transaction has ended.
  if (row.count() == 0) {
    ui::HeldMessages::tell(parent, question);
    return true;
  }
  const bool goOn = ui::show(parent, question) == ui::MsgAnswer::Yes;
  if (goOn && clip.play) clip.play();
  return goOn;
}

QString ImportMerge::identity(const MergeTable& spec, const db::Record& row) {
  QStringList parts{db::FieldText(row, spec.key).toUpper()};
  for (const QString& column : spec.matchAlso) parts << db::FieldText(row, column);
  return parts.join(u'\x1f');
}

QString ImportMerge::rowName(const db::Record& row) {
  return db::FieldText(row, kSourceRowId);
}

bool ImportMerge::findable(const MergeTable& spec, const db::Record& row) {
  if (row.value(spec.key).isNull()) return false;
  return std::none_of(spec.matchAlso.begin(), spec.matchAlso.end(),
                      [&row](const QString& column) { return row.value(column).isNull(); });
}

bool ImportMerge::passedOver(const MergeTable& spec, const db::Record& row) {
  return !spec.second.isEmpty() && db::FieldText(row, schema::kLicenceNo).isEmpty() && spec.table != kDocuments;
}

RowDecision ImportMerge::askOverwrite(const MergeTable& spec, const db::Record& row) {
  stop();
  const ui::MsgAnswer answer = ui::askYesNoCancel(mParent, prompt(spec, row), kTitle);
  if (answer == ui::MsgAnswer::Cancel) return RowDecision::EndTable;
  play();
  return answer == ui::MsgAnswer::No ? RowDecision::LeaveOut : RowDecision::Overwrite;
}

void ImportMerge::askFirst(const MergeTable& spec) {
  const db::ReadResult<QSet<QString>> keys = spec.second.isEmpty() ? registerKeys(spec) : QSet<QString>();
  if (!keys) return;
  // A table of single keys none of which the register holds asks nothing and has no answer to forget.
  if (spec.second.isEmpty() && keys->isEmpty() && mAnswers.keysIn(spec.table).isEmpty()) return;
  QStringList present;
  if (!mSource.forEachRow(QStringLiteral("select name from pragma_table_info(?)"), {spec.table},
                          [&present](const db::Record& row) {
                            present << row.text(0);
                            return true;
                          }))
    return;
  QSet<QString> added;  // pairs that earlier rows of the file bring into the register
  // A read that fails ends the pass: the merge meets the failure again and reports it.
  // Only the columns that name, match and ask about a row are read (the rest is the merge's).
  [[maybe_unused]] const db::DbResult read = mSource.forEachRow(askText(spec, present), [&](const db::Record& row) {
    if (passedOver(spec, row)) return true;
    const QString id = identity(spec, row);
    const QString name = rowName(row);
    const std::optional<RowAnswer> answer = mAnswers.answer(spec.table, name);
    if (answer && answer->origin == AnswerOrigin::Failure) return answer->decision != RowDecision::EndTable;
    bool existing = false;
    if (spec.second.isEmpty()) {
      existing = keys->contains(id);
    } else if (findable(spec, row) && added.contains(id)) {
      existing = true;
    } else {
      const db::ReadResult<bool> asked = exists(spec, row);
      if (!asked.ok()) return false;
      existing = *asked;
    }
    if (!existing) {
      mAnswers.forget(spec.table, name);
      if (!spec.second.isEmpty() && findable(spec, row)) added.insert(id);
      return true;
    }
    const RowDecision decision = answer ? answer->decision : askOverwrite(spec, row);
    if (!answer)
      mAnswers.set(spec.table, name, {decision, AnswerOrigin::Overwrite, db::FieldText(row, spec.key).toUpper()});
    return decision != RowDecision::EndTable;
  });
}

ImportMerge::Answer ImportMerge::unansweredRow(UnansweredRow::Kind kind, const MergeTable& spec, const QString& name,
                                               const db::Record& row, const db::DbResult& failure) {
  mUnanswered = UnansweredRow{kind, spec.table, name, db::FieldText(row, spec.key).toUpper(), row, failure};
  return Answer::EndTable;
}

ImportMerge::Answer ImportMerge::mergeRow(const MergeTable& spec, const Columns& columns, const db::Record& row,
                                          const QString& name, bool existing, Stage& stage, qint32& next) {
  const std::optional<RowAnswer> answer = mAnswers.answer(spec.table, name);
  if (answer && answer->origin == AnswerOrigin::Failure)
    return answer->decision == RowDecision::EndTable ? Answer::EndTable : Answer::LeftOut;
  // The clerk was asked about the rows whose key the register held: one that came or went since asks afresh.
  if (existing != answer.has_value()) return unansweredRow(UnansweredRow::Kind::Changed, spec, name, row);
  bool overwrite = false;
  if (!existing) {
    stage = Stage::Adding;
  } else {
    if (answer->decision == RowDecision::EndTable) return Answer::EndTable;
    if (answer->decision == RowDecision::LeaveOut) return Answer::LeftOut;
    overwrite = true;
  }
  const qint32 number = next;
  if (spec.renumber) ++next;  // a number given to a row that then fails is not given again
  // A row writes with one statement, which SQLite undoes alone when it fails; a server ends the
  // whole transaction on a failed statement, so there the row has a savepoint of its own.
  std::optional<db::Transaction> rowTx;
  if (!mMain.isFileDatabase()) rowTx.emplace(mMain);
  db::DbResult written = rowTx ? rowTx->startResult() : db::DbResult::success();
  QVariant replaced;
  if (written) written = writeRow(spec, columns, row, overwrite, number, &replaced);
  if (written && rowTx) written = rowTx->commit();
  if (!written) return unansweredRow(UnansweredRow::Kind::Refused, spec, name, row, written);
  if (overwrite && written.rowsAffected == 0) return Answer::LeftOut;
  if (overwrite && spec.renumber && mNumbering.renumbered) {
    mNumberingFailure = mNumbering.renumbered(spec.table, replaced.toInt(), number);
    if (!mNumberingFailure.isEmpty()) return Answer::EndTable;
  }
  return Answer::Written;
}

qint64 ImportMerge::merge(const QString& fileName, const MergeTable& spec) {
  mUnanswered.reset();
  db::Transaction tableTx(mMain);
  Columns columns;
  if (!tableTx.started() || !readColumns(fileName, spec, columns)) return 0;
  const auto giveUp = [&](const db::DbResult& failure) {
    ui::information(mParent,
                    QStringLiteral("【") + spec.table + QStringLiteral("】数据导入有错! \r") + db::errorText(failure),
                    kTitle);
    return qint64(0);
  };
  // Inside SQLite the keys of a pair-keyed table mark the rows the register may hold too.
  const db::ReadResult<QSet<QString>> keys =
      spec.second.isEmpty() || !mAttached.isEmpty() ? registerKeys(spec) : QSet<QString>();
  if (!keys) return giveUp(keys.error());
  const auto counted = mSource.scalar(countText(spec));
  if (!counted) return giveUp(counted.error());
  const qint64 rows = counted->toLongLong();
  if (rows > 0) mDisplay.startProgress(rows);
  qint32 next = 1;
  if (spec.renumber) {
    const db::SerialResult highest = db::GetMaxSerial(mMain, spec.table);
    if (!highest.ok) {
      ui::MessageService::instance().show(mParent,
                                          {db::serialFailureText(highest.error), QString(), ui::MsgIcon::None});
      return giveUp(highest.error);
    }
    if (const db::DbResult left = db::serialsLeft(spec.table, highest.serial, rows); !left) return giveUp(left);
    next = highest.serial + 1;
    if (mNumbering.giving) {
      mNumberingFailure = mNumbering.giving(spec.table, next);
      if (!mNumberingFailure.isEmpty()) {
        mDisplay.hideProgress();
        return 0;
      }
    }
  }
  Progress progress;
  progress.next = next;
  // The rules see the rows whose key the register holds, and those the clerk answered for: an answer
  // for a row whose key has left the register meanwhile asks afresh.
  std::optional<db::DbResult> read =
      mergeInsideSqlite(spec, columns, *keys, *keys + mAnswers.keysIn(spec.table), progress);
  if (!read) read = mergeRowByRow(spec, columns, *keys, progress);
  mDisplay.hideProgress();
  mInsert.reset();
  stop();
  if (mUnanswered) return 0;  // the import asks afresh; nothing of it is kept
  const db::DbResult& failed = progress.failed;
  if ((!*read || !failed) && progress.stage == Stage::Unset) return giveUp(*read ? failed : *read);
  if (!*read || !failed) askToGoOn(mParent, mClip, spec.table, db::Record(), *read ? failed : *read);
  // The numbers given are never given again, by the import nor by any clerk.
  if (spec.renumber)
    if (const db::DbResult recorded = db::recordSerialsGiven(mMain, spec.table, next, progress.next - 1); !recorded)
      return giveUp(recorded);
  tableTx.commit();
  return progress.written;
}

bool ImportMerge::takeRow(const MergeTable& spec, const Columns& columns, const QSet<QString>& keys,
                          const db::Record& row, Progress& progress) {
  if (passedOver(spec, row)) return true;
  const QString id = identity(spec, row);
  const QString name = rowName(row);
  bool existing = false;
  if (spec.second.isEmpty()) {
    existing = keys.contains(id);
  } else {
    const db::ReadResult<bool> asked = exists(spec, row);
    if (!asked.ok()) {
      progress.failed = asked.error();
      return false;
    }
    existing = *asked;
  }
  progress.stage = Stage::Overwriting;
  const Answer answer = mergeRow(spec, columns, row, name, existing, progress.stage, progress.next);
  if (answer == Answer::EndTable) return false;
  if (answer == Answer::Written) ++progress.written;
  return true;
}

db::DbResult ImportMerge::mergeRowByRow(const MergeTable& spec, const Columns& columns, const QSet<QString>& keys,
                                        Progress& progress) {
  return mSource.forEachRow(selectText(spec), [&](const db::Record& row) {
    if (!takeRow(spec, columns, keys, row, progress)) return false;
    mDisplay.stepProgress();
    return true;
  });
}

std::optional<db::DbResult> ImportMerge::mergeInsideSqlite(const MergeTable& spec, const Columns& columns,
                                                           const QSet<QString>& keys, const QSet<QString>& hooked,
                                                           Progress& progress) {
  std::optional<ImportPlan> plan = planOf(spec, columns);
  if (!plan) return std::nullopt;
  // Marks the rows whose key the register holds or an answer names (as the rules compare keys).
  const auto fields = std::make_shared<const db::Fields>(QStringList{spec.key});
  const db::DbResult added =
      mMain.addFunction(kKnownKey, 1, [&hooked, &fields](const QVariantList& key) -> std::optional<QVariant> {
        return QVariant(hooked.contains(db::Record(fields, {key.value(0)}).text(0).toUpper()) ? 1 : 0);
      });
  std::optional<db::DbResult> read;
  if (added) {
    ImportRuns runs(mMain, std::move(*plan), mDisplay);
    if (runs.prepare()) {
      read =
          runs.run(progress.next, [&](const db::Record& row) { return takeRow(spec, columns, keys, row, progress); });
      progress.written += runs.copied();
      mCopiedInside += runs.copied();
      if (runs.copied() > 0 && progress.stage == Stage::Unset) progress.stage = Stage::Adding;
    }
  }
  mMain.removeFunction(kKnownKey, 1);
  return read;
}

// The rules of writeRow for a new row, in SQL over the export's row "s": dates and columns of the same
// type as they are, texts as texts (Null as ""). The rows the rules must see themselves: a key that the
// register holds (as registerKeys and the rules compare keys), and in a pair-keyed table also a key
// and second key that an earlier row of the file brings along; a pair-keyed row without licence is
// passed over. A value that SQL would write otherwise (a real number in a text column of a file of
// another structure) takes the rules too.
std::optional<ImportPlan> ImportMerge::planOf(const MergeTable& spec, const Columns& columns) {
  if (mAttached.isEmpty() || !mMain.isFileDatabase()) return std::nullopt;
  const auto source = [&](int i) { return QStringLiteral("s.") + db::quoteName(columns.source[i]); };
  const qsizetype keyAt = columns.source.indexOf(spec.key);
  const bool paired = !spec.second.isEmpty();
  // A pair-keyed table compares its keys as texts on both sides.
  if (keyAt < 0 ||
      (paired && (!isTextType(columns.sourceType[size_t(keyAt)]) || !isTextType(columns.targetType[size_t(keyAt)]))))
    return std::nullopt;
  ImportPlan plan;
  plan.table = spec.table;
  plan.alias = mAttached;
  plan.where = spec.completedOnly ? QStringLiteral("s.项目类型>1000") : QString();
  plan.orderBy = source(int(keyAt));
  plan.numbered = spec.renumber;
  plan.columns << db::quoteName(columns.target.first());
  if (!spec.renumber) plan.expressions << source(0);
  QStringList hooks{kKnownKey + u'(' + source(int(keyAt)) + u')'};
  if (paired) {
    QStringList partition{QStringLiteral("upper(ifnull(") + source(int(keyAt)) + QStringLiteral(", ''))")};
    for (const QString& column : spec.matchAlso) partition << QStringLiteral("s.") + db::quoteName(column);
    hooks << QStringLiteral("count(*) over (partition by ") + partition.join(u',') + QStringLiteral(" order by ") +
                 plan.orderBy + QStringLiteral(", s.rowid rows between unbounded preceding and 1 preceding) > 0");
    if (spec.table != kDocuments) plan.skipCondition = QStringLiteral("length(ifnull(s.许可证号, '')) = 0");
  }
  for (int i = 1; i < columns.source.size(); ++i) {
    const int type = columns.targetType[size_t(i)];
    QString value = source(i);
    if (isTextType(type)) {
      if (!isTextType(columns.sourceType[size_t(i)]))
        hooks << QStringLiteral("typeof(") + value + QStringLiteral(") = 'real'");
      value = QStringLiteral("ifnull(cast(") + value + QStringLiteral(" as text), '')");
      if (spec.table == kFees && columns.target[i] == kRemark) {
        // An empty remark leaves the column to the register's default.
        const auto fallback =
            mMain.scalar(QStringLiteral("select dflt_value from pragma_table_info(?, 'main') where name = ?"),
                         {spec.table, kRemark});
        // Unread, the default is left to the row-by-row road, which reports its own failed reads.
        if (!fallback.ok()) return std::nullopt;
        if (!fallback->isNull()) hooks << value + QStringLiteral(" = ''");
        value = QStringLiteral("nullif(") + value + QStringLiteral(", '')");
      }
    } else if (!isDateType(type) && columns.sourceType[size_t(i)] != type) {
      continue;
    }
    plan.columns << db::quoteName(columns.target[i]);
    plan.expressions << value;
  }
  plan.hookCondition = hooks.join(QStringLiteral(" or "));
  return plan;
}

}  // namespace exchange
