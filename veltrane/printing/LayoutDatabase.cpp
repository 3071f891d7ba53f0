/*
 * Writes parsed layouts into an SQLite file and serves the few queries the printing screens make
 * on it. At build time BuildLayoutDatabase creates a side file, has CreateLayoutTables and
 * WriteLayout fill it, and puts it in place of the old one after the commit. At run time
 * OpenReportDB must succeed on a connection before GetReportID or StoreReportOffsets can use it.
 * Failures travel back as DbResult values; only OpenReportDB shows them to the user itself.
 */
#include "veltrane/printing/LayoutDatabase.h"

#include "common/core/db/Connection.h"
#include "common/core/runtime/ProgramFolder.h"

#include <QFile>

namespace report {

namespace {

// The inserts below name no columns and rely on this order alone. A column added, removed or moved
// here needs the same change in the value lists of WriteLayout and textColumns and in the number
// of placeholders: 17 for tReport, 25 for tReport_Grid, 21 for tReport_Case.
const char* const kCreateTables[] = {
    "create table tReport (ID integer primary key, fReportNote text not null, fLeft real not null, "
    "fTop real not null, fWidth real not null, fHeight real not null, fSideWidth real not null, "
    "fRowS integer not null, fColS integer not null, fCLipMode integer not null, fDataSource text, "
    "fDataTable text, fPicture text, fMapScale real not null, fCaseNumber integer, forgx real, forgy real)",
    "create table tReport_Grid (fReportID integer not null, ID integer not null, fCol integer not null, "
    "fRow integer not null, fCellType integer not null, fTag text, fRowS integer not null, fColS integer not null, "
    "fLeft integer not null, fTop integer not null, fWidth integer not null, fHeight integer not null, "
    "fSideWidth real, fSideStyle text, fSourceType integer not null, fText text, fTextStyle integer not null, "
    "fTextClip integer, fTextAngle real, fFontName text, fFontSize text, fFontBold integer not null, "
    "fFontItalic integer not null, fRowSpacing real, fBrimSpacing real, primary key (fReportID, ID))",
    "create table tReport_Case (fReportID integer not null, ID integer not null, fCaseType integer not null, "
    "fTag text, fLeft real not null, fTop real not null, fWidth real not null, fHeight real not null, "
    "fSideWidth real, fSideStyle text, fSourceType integer not null, fText text, fTextStyle integer, "
    "fTextClip integer, fTextAngle real, fFontName text, fFontSize text, fFontBold integer not null, "
    "fFontItalic integer not null, fRowSpacing real, fBrimSpacing real, primary key (fReportID, ID))",
};

// Stores an empty optional text as NULL. It suits only columns declared without "not null";
// fReportNote is therefore bound directly.
QVariant textOrNull(const QString& text) {
  return text.isEmpty() ? QVariant() : QVariant(text);
}

/// The columns that cells and boxes share, from fSideWidth on, in table order.
QVariantList textColumns(float sideWidth, int sourceType, const ReportText& t) {
  // These 13 values end both the 12 leading values of a cell and the 8 of a box. Floats are
  // widened to double and flags become 1 or 0 to suit the real and integer columns.
  return {double(sideWidth),
          t.fSideStyle,
          sourceType,
          t.fText,
          int(t.fTextStyle),
          int(t.fTextClip),
          double(t.fTextAngle),
          textOrNull(t.fFontName),
          textOrNull(t.fFontSize),
          t.fFontBold ? 1 : 0,
          t.fFontItalic ? 1 : 0,
          double(t.fRowSpacing),
          double(t.fBrimSpacing)};
}

}  // namespace

QString LayoutDatabaseName() {
  return QStringLiteral("Pellucor.mdb");
}

db::DbResult CreateLayoutTables(db::Connection& connection) {
  // Stops at the first failing statement. The statements have no "if not exists", so running them
  // on a database that already has the tables fails.
  for (const char* sql : kCreateTables) {
    const db::DbResult r = connection.execute(QString::fromLatin1(sql));
    if (!r) return r;
  }
  return db::DbResult::success();
}

// Inserts the header row, then the cells, then the boxes, and returns the first failure. Rows
// written before a failure are not taken back here, which is why the caller needs a transaction.
db::DbResult WriteLayout(db::Connection& connection, const LayoutSource& layout) {
  const ReportHeader& h = layout.header;
  // A layout without an offset line gets NULL in forgx and forgy, which keeps "not given" distinct
  // from an offset of 0.
  db::DbResult r = connection.execute(
      QStringLiteral("insert into tReport values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {h.ID, h.fReportNote, double(h.fLeft), double(h.fTop), double(h.fWidth), double(h.fHeight), double(h.fSideWidth),
       h.fRowS, h.fColS, int(h.fCLipMode), textOrNull(h.fDataSource), textOrNull(h.fDataTable), textOrNull(h.fPicture),
       double(h.fMapScale), h.fCaseNumber, layout.offset ? QVariant(layout.offset->x()) : QVariant(),
       layout.offset ? QVariant(layout.offset->y()) : QVariant()});
  if (!r) return r;
  std::vector<QVariantList> cells;
  for (const LayoutCellRow& row : layout.cells) {
    const ReportCell& c = row.cell;
    // The layout's ID leads each cell and box row; together with the row's own ID it forms the
    // primary key, so cell numbers may start at 1 again in the next layout.
    QVariantList values{h.ID,    c.ID,    row.fCol, row.fRow, int(c.fCellType), textOrNull(c.fTag),
                        c.fRowS, c.fColS, c.fLeft,  c.fTop,   c.fWidth,         c.fHeight};
    values += textColumns(c.fSideWidth, c.fSourceType, c);
    cells.push_back(values);
  }
  r = connection.executeMany(QStringLiteral("insert into tReport_Grid values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             cells);
  if (!r) return r;
  std::vector<QVariantList> boxes;
  for (const ReportCase& b : layout.cases) {
    QVariantList values{h.ID,
                        b.ID,
                        int(b.fCaseType),
                        textOrNull(b.fTag),
                        double(b.fLeft),
                        double(b.fTop),
                        double(b.fWidth),
                        double(b.fHeight)};
    values += textColumns(b.fSideWidth, b.fSourceType, b);
    boxes.push_back(values);
  }
  return connection.executeMany(
      QStringLiteral("insert into tReport_Case values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      boxes);
}

db::DbResult BuildLayoutDatabase(const QString& path, const std::vector<LayoutSource>& layouts) {
  const QString partial = path + QStringLiteral(".partial");
  // A side file left by an interrupted run would already hold the tables and make their creation
  // fail.
  QFile::remove(partial);
  db::DbResult r;
  {
    db::Connection connection;
    r = connection.createFile(partial);
    if (r) r = CreateLayoutTables(connection);
    if (r) {
      // One transaction spans all layouts, so a failure in the last one keeps the earlier ones
      // uncommitted too. The block ends the transaction before the connection is closed.
      db::Transaction transaction(connection);
      r = transaction.startResult();
      for (const LayoutSource& layout : layouts) {
        if (!r) break;
        r = WriteLayout(connection, layout);
        // Puts the source file's name in front, since the driver's message alone would not tell
        // which layout was refused.
        if (!r) r.message = layout.fileName + QStringLiteral(": ") + r.message;
      }
      if (r) r = transaction.commit();
    }
    // The file must be closed before the renaming below, because Windows does not rename a file
    // that is open in the usual way.
    connection.close();
  }
  // QFile::rename does not overwrite, so the old database has to go first. This is reached with r
  // good only after the commit.
  if (r && QFile::exists(path) && !QFile::remove(path))
    r = db::DbResult::failure(QStringLiteral("无法替换文件: ") + path);
  if (r && !QFile::rename(partial, path)) r = db::DbResult::failure(QStringLiteral("无法写入文件: ") + path);
  if (!r) QFile::remove(partial);
  return r;
}

ui::MsgAnswer PrintMsgBox(QWidget* parent, const QString& prompt, ui::MsgButtons buttons, ui::MsgIcon icon) {
  ui::Message message;
  message.text = prompt;
  message.title = QStringLiteral("打印测试");
  message.icon = icon;
  message.buttons = buttons;
  return ui::MessageService::instance().show(parent, message);
}

bool OpenReportDB(db::Connection& connection, QWidget* parent) {
  // Lets the caller pass a connection that is still open from an earlier use.
  connection.close();
  db::DbResult r = connection.openFile(ProgramFolder::filePath(LayoutDatabaseName()));
  // The file may be held locked by another program: a first read tells.
  if (r) r = connection.query(QStringLiteral("select count(*) from tReport")).error();
  if (r) return true;
  // The connection may have opened and failed only at the trial read, so it is closed again before
  // the message is shown.
  connection.close();
  // The lock is recognised by the wording of the driver's message, such as SQLite's "database is
  // locked"; any other failure is shown as it came.
  const bool locked = r.message.contains(QStringLiteral("locked"), Qt::CaseInsensitive) ||
                      r.message.contains(QStringLiteral("busy"), Qt::CaseInsensitive);
  PrintMsgBox(parent, locked ? QStringLiteral("数据库文件被独占打开，请先关闭后再打开项目！") : r.message,
              ui::MsgButtons::Ok);
  return false;
}

db::ReadResult<qint32> GetReportID(db::Connection& connection, const QString& layoutName) {
  const auto id =
      connection.scalar(QStringLiteral("select ID from tReport where fReportNote = ? order by ID"), {layoutName});
  if (!id) return id.error();
  // A query without a row yields an invalid or null value, reported as 0. That cannot be mistaken
  // for a layout from the text sources, whose ids must be above 0.
  return id->isValid() && !id->isNull() ? id->toInt() : 0;
}

db::DbResult StoreReportOffsets(db::Connection& connection, qint32 reportId, double offsetX, double offsetY) {
  db::DbResult r = connection.execute(QStringLiteral("update tReport set forgx = ?, forgy = ? where ID = ?"),
                                      {offsetX, offsetY, reportId});
  // An update that matches no row counts as a success in SQL, so the missing layout is found from
  // the row count. Storing the same offsets again still counts one row in SQLite and succeeds.
  if (r && r.rowsAffected == 0) return db::DbResult::failure(QStringLiteral("没有找到打印格式 %1").arg(reportId));
  return r;
}

}  // namespace report
