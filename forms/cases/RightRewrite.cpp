/*
 * Carries out a rewrite plan on the archive, the register, the case table and the price table.
 * rewriteRight and recheckRows each build a Rewriter for a single call, and both go through
 * readRows, so they judge the rows by the same test. run reads and locks the rows, works out the
 * new row in memory, and then writes in the order archive, register, case, prices. A step answers
 * true or false and leaves its reason in mOutcome, which run returns; the first false ends the run
 * before the commit.
 */
#include "forms/cases/RightRewrite.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/WriterLock.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/SerialNumbers.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/cases/CaseRecheck.h"

namespace {

const QString& kRegister = schema::kRegisterTable;
const QString& kArchive = schema::kArchiveTable;
const QString kEndColumn = QStringLiteral("矿权终止时间");

// The name that rewriteFailureText puts between its brackets.
QString stepName(forms::RewriteStep step) {
  switch (step) {
    case forms::RewriteStep::ReadCase:
      return QStringLiteral("读取申请");
    case forms::RewriteStep::ArchiveCopy:
      return QStringLiteral("备份至项目档案");
    case forms::RewriteStep::EndStamp:
      return QStringLiteral("矿权终止时间");
    case forms::RewriteStep::Rewrite:
      return QStringLiteral("改写登记库");
    case forms::RewriteStep::CaseState:
      return QStringLiteral("申请办结");
    case forms::RewriteStep::PriceRows:
      return schema::kPriceTable;
  }
  return {};
}

// A column that does not apply is skipped and the register keeps its value, which is no error.
// With the case text "abc" a Number column under WhenNumeric is left alone, while under Always it
// reaches mappedValue and is refused as illegal data.
bool applies(const forms::RewriteColumn& column, const QVariant& value, bool upgraded) {
  switch (column.when) {
    case forms::RewriteColumn::Always:
      return true;
    case forms::RewriteColumn::WhenNumeric:
      return !value.isNull() && vb::isNumeric(value.toString());
    case forms::RewriteColumn::WhenNotNull:
      return !value.isNull();
    case forms::RewriteColumn::WhenUpgraded:
      return upgraded;
  }
  return true;
}

// The value a column takes, or nullopt for illegal data.
std::optional<QVariant> mappedValue(const forms::RewriteColumn& column, const db::Record& caseRow) {
  const QVariant value = caseRow.value(column.source);
  switch (column.form) {
    case forms::RewriteColumn::Number: {
      if (value.isNull() || !vb::isNumeric(value.toString())) return std::nullopt;
      // The case value 5 with add = 1000 is written as 1005.
      return QVariant(vb::val(value.toString()) + column.add);
    }
    case forms::RewriteColumn::Date: {
      const QDate date = caseRow.date(column.source);
      // An empty QVariant is still a value here: it clears the register's column. Text that is no
      // date clears it as well, where RequiredDate would return nullopt and stop the rewrite.
      return date.isValid() ? QVariant(date) : QVariant();
    }
    case forms::RewriteColumn::Plain:
      if (value.isNull()) return std::nullopt;
      return value;
    case forms::RewriteColumn::RequiredDate: {
      const QDate date = caseRow.date(column.source);
      if (!date.isValid()) return std::nullopt;
      return QVariant(date);
    }
    case forms::RewriteColumn::Fixed:
      return column.fixed;
    case forms::RewriteColumn::Text:
      return value;
  }
  return value;
}

// Good for one run() or one recheck(), since mOutcome gathers the result and is not reset. It
// keeps references to the connection and the plan, so both must outlive it.
class Rewriter {
 public:
  Rewriter(db::Connection& connection, const forms::RightRewritePlan& plan) : mConn(connection), mPlan(plan) {}

  forms::RewriteOutcome run() {
    db::Transaction transaction(mConn);
    if (!transaction.started()) return failed(forms::RewriteStep::ReadCase, transaction.startResult());
    if (!readRows()) return mOutcome;
    // A cancellation skips the column map altogether; the row must be in the archive before it is
    // deleted from the register.
    if (mPlan.removeRight) {
      if (!archive() || !removeRight() || !settleCase()) return mOutcome;
      return commit(transaction);
    }
    // Worked out before the first write, so illegal case data is found while the tables are still
    // untouched.
    const forms::RewrittenRow rewritten = forms::rewrittenRow(mRight, mCase, mPlan.columns, mPlan.upgraded);
    if (!rewritten.row) {
      mOutcome.illegalData = true;
      mOutcome.column = rewritten.illegalColumn;
      mOutcome.failedStep = forms::RewriteStep::Rewrite;
      return mOutcome;
    }
    if (!archive() || !rewrite(*rewritten.row) || !settleCase()) return mOutcome;
    return commit(transaction);
  }

  // Opens no transaction of its own: the locks taken by readRows last as long as the caller's
  // transaction.
  forms::RewriteOutcome recheck() {
    if (readRows()) mOutcome.ok = true;
    return mOutcome;
  }

 private:
  forms::RewriteOutcome failed(forms::RewriteStep step, const db::DbResult& error) {
    mOutcome.ok = false;
    mOutcome.failedStep = step;
    mOutcome.error = error;
    return mOutcome;
  }
  // Records the failure and gives false, so that a step can end with "return fail(...)".
  bool fail(forms::RewriteStep step, const db::DbResult& error) {
    failed(step, error);
    return false;
  }
  // Another clerk completed the case or changed the right since the completion read them.
  bool taken(forms::RewriteStep step) {
    failed(step, db::DbResult::failure(caserecheck::takenMeanwhileText()));
    mOutcome.takenMeanwhile = true;
    return false;
  }
  // A commit that fails is reported under PriceRows, the last of the writing steps.
  forms::RewriteOutcome commit(db::Transaction& transaction) {
    if (const db::DbResult committed = transaction.commit(); !committed)
      return failed(forms::RewriteStep::PriceRows, committed);
    mOutcome.ok = true;
    return mOutcome;
  }

  // Null stays apart from 0: a Null row equals a plan whose type is nullopt, and differs from a
  // plan whose type is 0.
  static std::optional<qint16> typeOf(const db::Record& row) {
    const QVariant value = row.value(schema::kProjectType);
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return qint16(value.toInt());
  }

  // The right's row and the case row as the completion read them, each exactly one, locked against
  // other writers until the transaction ends (the right first: two completions lock in one order).
  bool readRows() {
    const QString lock = db::lockingReadSuffix(mConn);
    const auto rights =
        mPlan.source == forms::RightRewritePlan::Register
            ? mConn.query(QStringLiteral("select * from %1 where 申请序号=?").arg(kRegister) + lock,
                          {mPlan.rightSerial})
            : mConn.query(QStringLiteral("select * from %1 where 申请序号=? and 许可证号=?").arg(kArchive) + lock,
                          {mPlan.rightSerial, mPlan.rightLicence});
    if (!rights) return fail(forms::RewriteStep::ArchiveCopy, rights.error());
    // The register is queried by serial alone, so the licence number is compared here as well. A
    // right that the plan holds with type 5 and that now has type 6 counts as taken, just as a row
    // that is gone does. A query that failed was sorted out above and keeps its database error.
    if (rights.isEmpty() || db::FieldText(rights.at(0), schema::kLicenceNo) != mPlan.rightLicence ||
        typeOf(rights.at(0)) != mPlan.rightType)
      return taken(forms::RewriteStep::ArchiveCopy);
    mRight = rights.at(0);
    const auto cases = mConn.query(QStringLiteral("select * from %1 where 申请序号=?").arg(mPlan.caseTable) + lock,
                                   {mPlan.caseSerial});
    if (!cases) return fail(forms::RewriteStep::ReadCase, cases.error());
    // The case row's type tells whether it is still open as the plan saw it; a completion changes
    // it in settleCase.
    if (cases.isEmpty() || typeOf(cases.at(0)) != mPlan.caseType) return taken(forms::RewriteStep::ReadCase);
    mCase = cases.at(0);
    return true;
  }

  QVariant endDate() const {
    if (!mPlan.upgraded || mPlan.endFromColumn.isEmpty()) return {};
    QDate end = mCase.date(mPlan.endFromColumn);
    // A case date one month after the right's expiry gives the expiry; one month before it, the
    // case date.
    if (mPlan.endNoLaterThanExpiry) end = db::EarlierDate(end, mRight, schema::kValidTo);
    return end.isValid() ? QVariant(end) : QVariant();
  }

  // The registered row goes into the archive with its end stamped; a split right's archive row
  // gets the stamp where it stands.
  bool archive() {
    const bool stamp = mPlan.upgraded && !mPlan.endFromColumn.isEmpty();
    if (mPlan.source == forms::RightRewritePlan::Register) {
      // The stamp goes on a copy, so mRight stays as it was read.
      db::Record copy = mRight;
      if (stamp) {
        const int at = copy.fields().indexOf(kEndColumn);
        // Without the column the step fails before the insert, with the column's name as the error
        // text.
        if (at < 0) return fail(forms::RewriteStep::EndStamp, db::DbResult::failure(kEndColumn));
        copy.setValue(at, endDate());
      }
      if (const db::DbResult r = mConn.insertRow(kArchive, copy); !r) return fail(forms::RewriteStep::ArchiveCopy, r);
      return true;
    }
    // The right already stands in the archive, so without a stamp there is nothing to write.
    if (!stamp) return true;
    const db::DbResult r =
        mConn.execute(QStringLiteral("update %1 set %2=? where 申请序号=? and 许可证号=?").arg(kArchive, kEndColumn),
                      {endDate(), mPlan.rightSerial, mPlan.rightLicence});
    if (!r) return fail(forms::RewriteStep::EndStamp, r);
    // One stamped row or more will do here, while the register's delete insists on exactly one.
    // None means that the archive row has gone since it was read.
    return r.rowsAffected != 0 || taken(forms::RewriteStep::EndStamp);
  }

  // Removes the right's registered row, which must be there as read.
  db::DbResult removeRegisteredRow(db::Connection& conn) {
    db::DbResult removed = conn.execute(QStringLiteral("delete from %1 where 申请序号=? and 许可证号=?").arg(kRegister),
                                        {mPlan.rightSerial, mPlan.rightLicence});
    // The delete itself succeeded but did not hit one row, so it is turned into a failure. The
    // callback in rewrite can hand back only a DbResult; the flag in mOutcome is what lets the
    // callers tell this case from a refusal by the database.
    if (removed && removed.rowsAffected != 1) {
      mOutcome.takenMeanwhile = true;
      removed = db::DbResult::failure(caserecheck::takenMeanwhileText());
    }
    return removed;
  }

  // The rewritten row under the next serial of the register, in place of the registered row.
  bool rewrite(db::Record row) {
    // The position is looked up once; row is this method's own copy, so the serial set below does
    // not reach the caller's row.
    const int serialAt = row.fields().indexOf(schema::kCaseSerial);
    const bool replace = mPlan.source == forms::RightRewritePlan::Register;
    const db::SerialResult written =
        db::insertWithNewSerial(mConn, kRegister, [&](db::Connection& conn, qint32 serial) {
          // A right from the archive has no registered row to replace, so only the insert runs.
          // Otherwise the old row goes first, and a failed removal returns before anything is
          // inserted.
          if (replace) {
            const db::DbResult removed = removeRegisteredRow(conn);
            if (!removed) return removed;
          }
          row.setValue(serialAt, serial);
          return conn.insertRow(kRegister, row);
        });
    if (!written.ok)
      return mOutcome.takenMeanwhile ? taken(forms::RewriteStep::Rewrite)
                                     : fail(forms::RewriteStep::Rewrite, written.error);
    mOutcome.newSerial = written.serial;
    return true;
  }

  // A cancelled right leaves the register; its archived copy keeps it.
  bool removeRight() {
    const db::DbResult removed = removeRegisteredRow(mConn);
    // The flag is tested first, because removed is a failure in both cases.
    if (mOutcome.takenMeanwhile) return taken(forms::RewriteStep::Rewrite);
    return removed ? true : fail(forms::RewriteStep::Rewrite, removed);
  }

  bool settleCase() {
    // In SQL "= ?" does not match Null, so a case without a type needs "is null" and one bound
    // value fewer. With completedType 1020, serial 57 and type 5 the values are 1020, 57, 5; with
    // a Null type they are 1020, 57.
    const bool typed = mPlan.caseType.has_value();
    QVariantList values{mPlan.completedType, mPlan.caseSerial};
    if (typed) values << *mPlan.caseType;
    db::DbResult r = mConn.execute(QStringLiteral("update %1 set 项目类型=? where 申请序号=? and 项目类型 %2")
                                       .arg(mPlan.caseTable, typed ? QStringLiteral("= ?") : QStringLiteral("is null")),
                                   values);
    if (!r) return fail(forms::RewriteStep::CaseState, r);
    // The old type in the condition makes this a last test: if the row no longer has it, no row is
    // changed and the run stops as taken.
    if (r.rowsAffected != 1) return taken(forms::RewriteStep::CaseState);
    if (mPlan.oldLicence.isEmpty() && mPlan.newLicence.isEmpty()) return true;
    r = mConn.execute(QStringLiteral("update %1 set 许可证号=? where 许可证号=?").arg(schema::kPriceTable),
                      {mPlan.newLicence, mPlan.oldLicence});
    // The number of rows is not tested, so a right without price rows passes.
    return r ? true : fail(forms::RewriteStep::PriceRows, r);
  }

  db::Connection& mConn;
  const forms::RightRewritePlan& mPlan;
  db::Record mCase;
  db::Record mRight;
  forms::RewriteOutcome mOutcome;
};

}  // namespace

namespace forms {

QString rewriteFailureText(const RewriteOutcome& outcome, const QString& illegalText) {
  if (outcome.takenMeanwhile) return caserecheck::takenMeanwhileText();
  // Comes before the step's text, because illegal data also sets failedStep but leaves error
  // without a database message.
  if (outcome.illegalData) return illegalText;
  const QString step = outcome.failedStep ? stepName(*outcome.failedStep) : QString();
  return QStringLiteral("办理完成失败[") + step + QStringLiteral("]：") + db::errorText(outcome.error);
}
}  // namespace forms

ui::Message rightrewrite::rewriteFailureMessage(const forms::RewriteOutcome& outcome, const QString& illegalText) {
  // Handled apart because this message brings its own title and icon.
  if (outcome.takenMeanwhile) return caserecheck::takenMeanwhileMessage();
  return {forms::rewriteFailureText(outcome, illegalText), QStringLiteral("警告"), ui::MsgIcon::Information};
}

namespace forms {

RewriteOutcome rewriteRight(db::Connection& connection, const RightRewritePlan& plan) {
  return Rewriter(connection, plan).run();
}
}  // namespace forms

forms::RewriteOutcome rightrewrite::recheckRows(db::Connection& connection, const forms::RightRewritePlan& plan) {
  return Rewriter(connection, plan).recheck();
}

namespace forms {

RewrittenRow rewrittenRow(const db::Record& base, const db::Record& caseRow, const QList<RewriteColumn>& columns,
                          bool upgraded) {
  // Starting from base, columns that the map does not name keep their old values. The map is
  // applied in order, so of two applying entries with the same target the later one wins.
  db::Record row = base;
  for (const RewriteColumn& c : columns) {
    // The condition is tested before the value is mapped, so an entry that does not apply cannot
    // refuse the row.
    if (!applies(c, caseRow.value(c.source), upgraded)) continue;
    const std::optional<QVariant> value = mappedValue(c, caseRow);
    const int at = row.fields().indexOf(c.target);
    // A target missing from the row is reported in the same way as illegal data. The first such
    // column ends the work and no partly filled row is returned.
    if (!value || at < 0) return {std::nullopt, c.target};
    row.setValue(at, *value);
  }
  return {row, {}};
}

}  // namespace forms
