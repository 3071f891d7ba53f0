#pragma once
// Merges one table of an export database into the register. Rows are matched by their key (the
// licence number, the area name of a delineation, or the licence with a second key); a row whose key
// the register holds is overwritten only when the clerk says so, and every written row of a numbered
// table takes the next number its table has not given yet (db::GetMaxSerial, recorded as given with
// the rows). Columns are taken by position: text columns take the source's text
// (Null as empty), date columns the source value, others only a value of the very same type.
//
// Every table is merged inside a savepoint of the import's transaction, every row inside one of its
// own, so that a refused row leaves nothing behind and the clerk's answers keep their effect.
//
// The clerk is asked before the import's transaction begins (askFirst, ImportAnswers.h): the merge
// asks nothing. A row it meets that the answers do not cover ends the merge (unanswered()), and the
// import gives its transaction up and asks afresh.
//
// With the export file attached to the register's connection (a database file), the rows that no
// rule touches (a key the register does not hold, no clerk to ask) are copied inside SQLite in runs
// (ImportRuns), numbered as they would be one by one; the other rows take the row-by-row road in their
// place. The register comes out the same either way.

#include "common/core/db/Connection.h"
#include "common/core/db/PreparedStatement.h"
#include "veltrane/exchange/ImportAnswers.h"
#include "veltrane/exchange/ImportRuns.h"

#include <QSet>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
namespace upgrade {
class RunDisplay;
}

namespace exchange {

/// How one table is merged.
struct MergeTable {
  QString table;
  QString key;              // 许可证号, or 矿区名称 for 划定矿区范围
  QString second;           // the second key of a pair-keyed table; empty for a single key
  QStringList matchAlso;    // the columns matched besides the key (the second key, and 期数 of a price)
  bool completedOnly;       // only rows with 项目类型 above 1000, on both sides
  bool renumber;            // column 0 takes the next number
  QStringList rowIdentity;  // the columns that name one row of the register's table
};

/// The eleven tables of an import, in the order they are merged.
const std::vector<MergeTable>& importTables();

/// A condition with its bound values.
struct BoundMatch {
  QString where;
  QVariantList params;
};

class ImportMerge {
 public:
  /// The clip of the import window: stopped while the clerk is asked, started again after.
  struct Clip {
    std::function<void()> play;
    std::function<void()> stop;
  };

  /// What else follows the numbers a merge gives (the figures of the map library). Each returns an
  /// empty text when done, else what failed; a failure ends the merge and stops the import.
  struct Numbering {
    /// The numbers of a table from first on are about to be given.
    std::function<QString(const QString& table, qint32 first)> giving;
    /// A row of the register took the next number in place of its own.
    std::function<QString(const QString& table, qint32 from, qint32 to)> renumbered;
  };

  /// answers: the clerk's answers of the import, kept by the caller over its passes.
  ImportMerge(db::Connection& main, db::Connection& source, upgrade::RunDisplay& display, QWidget* parent,
              ImportAnswers& answers, Clip clip = {}, Numbering numbering = {})
      : mMain(main),
        mSource(source),
        mDisplay(display),
        mParent(parent),
        mAnswers(answers),
        mClip(std::move(clip)),
        mNumbering(std::move(numbering)) {}

  /// The export file is attached to the register's connection under alias (db::AttachedFile): rows
  /// that need no rule are copied inside SQLite. Empty (the default): every row is read through the
  /// source connection and written one by one.
  void copyInsideFrom(const QString& alias) { mAttached = alias; }

  /// Outside every transaction, before the merge: puts each row of the table whose key the register
  /// holds (or an earlier row of the file brings along) to the clerk, unless the answers cover it
  /// already, and notes the answers; a row whose key the register no longer holds loses its answer.
  /// Nothing is written. A read that fails ends the pass (the merge meets it again and reports it).
  void askFirst(const MergeTable& spec);
  /// Merges a table with the answers; the number of rows written. fileName names the import file in
  /// messages. A row the answers do not cover ends the merge of the table: unanswered() names it, and
  /// the caller must not commit.
  qint64 merge(const QString& fileName, const MergeTable& spec);
  /// The row that ended the last merge unanswered; nullopt while none did.
  const std::optional<UnansweredRow>& unanswered() const { return mUnanswered; }
  /// After a refused row: "...该记录未被导入。...继续导入数据吗？"; 是 leaves the row out and goes on.
  static bool askToGoOn(QWidget* parent, const Clip& clip, const QString& table, const db::Record& row,
                        const db::DbResult& failure);
  /// What failed in a Numbering step; the import must not go on (empty while nothing failed).
  const QString& numberingFailure() const { return mNumberingFailure; }
  /// The rows the merges so far copied inside SQLite.
  qint64 copiedInside() const { return mCopiedInside; }

 private:
  struct Columns;
  enum class Stage { Unset, Overwriting, Adding };
  enum class Answer { Written, LeftOut, EndTable };
  /// Where the merge of a table stands.
  struct Progress {
    Stage stage = Stage::Unset;
    qint32 next = 1;  // the number the next numbered row takes
    qint64 written = 0;
    db::DbResult failed = db::DbResult::success();  // a look-up that failed
  };

  bool readColumns(const QString& fileName, const MergeTable& spec, Columns& columns);
  /// The keys of the register's rows (upper case), or the failure of their read.
  db::ReadResult<QSet<QString>> registerKeys(const MergeTable& spec);
  static BoundMatch matching(const MergeTable& spec, const db::Record& row);
  /// Whether the register holds a row matching the source row, or the failure of the look-up.
  db::ReadResult<bool> exists(const MergeTable& spec, const db::Record& row);
  QString prompt(const MergeTable& spec, const db::Record& row) const;
  /// The row's key and matched columns as the merge compares them (the key upper case first).
  static QString identity(const MergeTable& spec, const db::Record& row);
  /// The row's name in the answers: its row id in the export file.
  static QString rowName(const db::Record& row);
  /// Whether a row written from this one is found again by matching (a Null key or matched column never
  /// is: "=" does not match Null).
  static bool findable(const MergeTable& spec, const db::Record& row);
  /// A pair-keyed row without licence is passed over (documents aside).
  static bool passedOver(const MergeTable& spec, const db::Record& row);
  /// "...已存在!是否进行覆盖？" put to the clerk, the clip stopped meanwhile.
  RowDecision askOverwrite(const MergeTable& spec, const db::Record& row);
  /// Notes a row the answers do not cover; ends the table.
  Answer unansweredRow(UnansweredRow::Kind kind, const MergeTable& spec, const QString& name, const db::Record& row,
                       const db::DbResult& failure = {});
  Answer mergeRow(const MergeTable& spec, const Columns& columns, const db::Record& row, const QString& name,
                  bool existing, Stage& stage, qint32& next);
  /// One source row through the rules; false ends the table's merge.
  bool takeRow(const MergeTable& spec, const Columns& columns, const QSet<QString>& keys, const db::Record& row,
               Progress& progress);
  /// The rows of the table read in the merge's order through the source connection, each through the rules.
  db::DbResult mergeRowByRow(const MergeTable& spec, const Columns& columns, const QSet<QString>& keys,
                             Progress& progress);
  /// The same inside SQLite; nullopt when the table cannot be merged that way (nothing was written).
  /// hooked: the keys whose rows the rules see one by one (the register's, and those of answered rows).
  std::optional<db::DbResult> mergeInsideSqlite(const MergeTable& spec, const Columns& columns,
                                                const QSet<QString>& keys, const QSet<QString>& hooked,
                                                Progress& progress);
  /// What the rules do to a row that no rule touches, in SQL; nullopt when they cannot be said so.
  std::optional<ImportPlan> planOf(const MergeTable& spec, const Columns& columns);
  /// Adds the row, or overwrites the register's first row with its key; *replaced is then that row's
  /// own number.
  db::DbResult writeRow(const MergeTable& spec, const Columns& columns, const db::Record& row, bool overwrite,
                        qint32 number, QVariant* replaced);
  /// Inserts a new row through the statement kept for its column list.
  db::DbResult insertRow(const QString& table, const QStringList& names, const QVariantList& values);
  void play();
  void stop();

  db::Connection& mMain;
  db::Connection& mSource;
  upgrade::RunDisplay& mDisplay;
  QWidget* mParent;
  ImportAnswers& mAnswers;
  Clip mClip;
  Numbering mNumbering;
  QString mNumberingFailure;
  QString mAttached;  // the alias of the attached export file
  qint64 mCopiedInside = 0;
  std::optional<UnansweredRow> mUnanswered;
  // The insert of the last column list written, prepared once for the rows that follow.
  QString mInsertTable;
  QStringList mInsertNames;
  std::unique_ptr<db::PreparedStatement> mInsert;
};

}  // namespace exchange
