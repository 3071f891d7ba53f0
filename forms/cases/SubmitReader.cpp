/*
 * Turns a submission file of key=value lines into one new row of the format's table.
 * readSubmitFile checks the two heading lines, fetches a blank row and passes the remaining lines
 * to readSubmitLines, which fills it through the field table, or through readColumnLines when the
 * keys are column names. The row stays in memory until reading has ended with Added and its values
 * fit their columns; then it is inserted under a new serial. Some messages go straight to ask
 * while reading, others come back as a refusal that readSubmitFile shows.
 */
#include "forms/cases/SubmitReader.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/SubmitFile.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "forms/coords/CoordExtentGauss.h"
#include "forms/frame/FieldTable.h"

#include <QHash>

namespace {

// A column that the row lacks is passed over without a word.
void setValue(db::Record& row, const QString& column, const QVariant& value) {
  const int position = row.fields().indexOf(column);
  if (position >= 0) row.setValue(position, value);
}

// A file that cannot be read on: its message, shown with the critical icon.
ui::Message failedRead(const QString& text) {
  return {text, QString(), ui::MsgIcon::Critical};
}

// Used when a continued value belongs to a key that names no column.
QString unknownColumnText() {
  return db::errorText(3265, QStringLiteral("在对应所需名称或序数的集合中，未找到项目。"),
                       db::ErrorTextForm::Submission);
}

// The reading of one file: the multi-line texts by column, and what it has remembered.
struct Reading {
  const forms::SubmitFormat& format;
  db::Record& row;
  const ui::Ask& ask;
  QHash<QString, QString> texts;  // MultiLine columns and their texts so far
  QStringList textOrder;          // those columns, first one read first
  QString currentText;            // the column the continuation lines go to
  // Set once the file has a value for todayColumn, so that finish does not write today's date over
  // it.
  bool todayGiven = false;

  /// Reads the coordinate block; the refusal of a count beyond 32767.
  ui::Refusal coordinates(const forms::FieldSpec& field, const QStringList& lines, qsizetype& position,
                          const QString& value);
  void multiLine(const QString& column, const QString& value);
  void finish(const QDate& today);
};

// position is a reference into the caller's loop, so that ReadCoordLines can move it past the
// block and the caller goes on with the line after it.
ui::Refusal Reading::coordinates(const forms::FieldSpec& field, const QStringList& lines, qsizetype& position,
                                 const QString& value) {
  if (!vb::isNumeric(value)) return {};  // the coordinate lines are then read as keys and change nothing
  const std::optional<qint16> count = vb::cInt(vb::val(value));
  // The text "40000" is numeric but does not fit a qint16, so it ends the reading here.
  if (!count) return failedRead(db::errorText(6, QStringLiteral("溢出"), db::ErrorTextForm::Submission));
  const ui::Refusable<QString> coordsRead = files::ReadCoordLines(lines, position, *count);
  // This refusal is shown but does not stop the reading: the coordinates that came back are stored
  // all the same.
  if (coordsRead.refusal) ui::answerOf(ask, *coordsRead.refusal);
  const QString coords = coordsRead.value;
  setValue(row, field.column, coords);
  const coords::CoordRect rect = forms::SetCoordExtent(coords);
  setValue(row, schema::kEastFrom, rect.west);
  setValue(row, schema::kEastTo, rect.east);
  setValue(row, schema::kNorthFrom, rect.south);
  setValue(row, schema::kNorthTo, rect.north);
  // Called after the coordinates and their extent are in the row, so the hook finds both there.
  if (format.coordinatesRead) format.coordinatesRead(coords, row);
  return {};
}

void Reading::multiLine(const QString& column, const QString& value) {
  // A key that comes twice replaces its text but keeps its first place in the order.
  if (!texts.contains(column)) textOrder << column;
  texts[column] = value;
  currentText = column;
}

void Reading::finish(const QDate& today) {
  // The texts are stored only now because continuation lines may add to them up to the end of the
  // file. textOrder gives a fixed order, which a QHash does not. An empty text leaves the blank
  // row's value.
  for (const QString& column : textOrder)
    if (!texts.value(column).isEmpty()) setValue(row, column, texts.value(column));
  // The hook already sees the long texts. Today's date and the type follow it, so the pending type
  // stands whatever the file or the hook put in that column.
  if (format.finish) format.finish(row);
  if (!todayGiven && !format.todayColumn.isEmpty()) setValue(row, format.todayColumn, today);
  setValue(row, schema::kProjectType, format.pendingType);
}

// A value of the generic column reader in its column, as the column's type reads it; false when the
// column cannot take it (a number or date column given other text).
bool setColumnText(db::Record& row, const QString& table, const QString& column, const QString& value) {
  // A table or column that the schema does not declare takes the value as plain text. Declared
  // types other than dates, texts and memos are read as numbers.
  const db::TableDef* def = db::schemaTable(table);
  const db::ColumnDef* declared = def ? def->column(column) : nullptr;
  QVariant typed = value;
  if (declared && declared->type == db::ColumnType::Date) {
    const std::optional<QDate> date = vb::cDate(value);
    if (!date) return false;
    typed = *date;
  } else if (declared && declared->type != db::ColumnType::Text && declared->type != db::ColumnType::Memo) {
    const std::optional<double> number = vb::cDbl(value);
    if (!number) return false;
    typed = *number;
  }
  setValue(row, column, typed);
  return true;
}

// The generic column reader (keysAreColumns): a continued value is stored when the next key line
// comes, and the one still pending at the end of the file too.
ui::Refusable<forms::SubmitStatus> readColumnLines(const forms::SubmitFormat& format, const QStringList& lines,
                                                   qsizetype position, db::Record& row) {
  const QString& table = format.fields->table();
  QString lastKey;
  QString current;
  bool continued = false;
  QStringList refused;
  // False means only that the key names no column, which fails the whole file. A value of the
  // wrong type is noted in refused and the reading goes on.
  const auto storeContinued = [&]() {
    if (!continued || strings::TrimBlanks(current).isEmpty()) return true;
    continued = false;
    if (row.fields().indexOf(lastKey) < 0) return false;
    if (!setColumnText(row, table, lastKey, current)) refused << lastKey;
    return true;
  };
  while (position < lines.size()) {
    const QString line = strings::TrimBlanks(lines.at(position++));
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
      if (line.startsWith(QStringLiteral("***"))) {
        // "K=a" followed by "***b" makes current "a", a line break and "b".
        current += QStringLiteral("\r\n") + strings::TrimBlanks(QStringView(line).mid(3));
        continued = true;
      }
      continue;
    }
    // Must run before lastKey and current are replaced below, as it still needs the previous key.
    if (!storeContinued()) return {forms::SubmitStatus::Failed, failedRead(unknownColumnText())};
    const QString key = line.left(eq);
    const QString value = strings::TrimBlanks(QStringView(line).mid(eq + 1));
    // The first line of a value is stored at once; if continuation lines follow, storeContinued
    // writes the whole text over it. An unknown key without continuation lines is simply ignored.
    // The case serial is not taken from the file, because the insert assigns one.
    if (!value.isEmpty() && row.fields().indexOf(key) >= 0 && key != schema::kCaseSerial)
      if (!setColumnText(row, table, key, value)) refused << key;
    lastKey = key;
    current = value;
    continued = false;
  }
  if (!storeContinued()) return {forms::SubmitStatus::Failed, failedRead(unknownColumnText())};
  setValue(row, schema::kProjectType, format.pendingType);
  // Refused columns are gathered over the whole file, so the clerk sees them all in one message.
  if (refused.isEmpty()) return {forms::SubmitStatus::Added, {}};
  return {forms::SubmitStatus::Refused,
          ui::Message{casestore::refusedColumnsMessage(refused), QString(), ui::MsgIcon::None}};
}

}  // namespace

namespace forms {

ui::Refusable<SubmitStatus> readSubmitLines(const SubmitFormat& format, const QStringList& lines, qsizetype position,
                                            db::Record& row, const QDate& today, const ui::Ask& ask) {
  if (format.keysAreColumns) return readColumnLines(format, lines, position, row);
  Reading reading{format, row, ask, {}, {}, {}, false};
  // Continuation lines before any multi-line key go to the table's first multi-line text.
  for (const FieldSpec& field : format.fields->rows())
    if (field.submitForm == SubmitForm::MultiLine && !field.submitKey.isEmpty()) {
      reading.currentText = field.column;
      break;
    }
  while (position < lines.size()) {
    const QString line = strings::TrimBlanks(lines.at(position++));
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
      // A continuation line goes to the multi-line text read last.
      if (line.startsWith(QStringLiteral("***")) && !reading.currentText.isEmpty()) {
        if (!reading.texts.contains(reading.currentText)) reading.textOrder << reading.currentText;
        reading.texts[reading.currentText] += QStringLiteral("\r\n") + strings::TrimBlanks(QStringView(line).mid(3));
      }
      continue;
    }
    const QString key = strings::TrimBlanks(QStringView(line).left(eq));
    const QString value = strings::TrimBlanks(QStringView(line).mid(eq + 1));
    // The line is already trimmed, so "K=" followed by blanks counts as having no value too.
    const bool hasValue = eq + 1 < line.size();
    const FieldSpec* field = format.fields->bySubmitKey(key);
    // In such a format each key line closes the text before it. Continuation lines after a key
    // that is not multi-line are then dropped; in other formats they still go to the last
    // multi-line text.
    if (format.emptyKeySelectsText) reading.currentText.clear();
    if (!field) {
      if (format.otherKey) format.otherKey(key, value, hasValue);
      continue;
    }
    if (!hasValue && field->submitForm == SubmitForm::MultiLine && format.emptyKeySelectsText) {
      // "K=" alone opens an empty text, which the "***" lines after it fill.
      reading.multiLine(field->column, QString());
      continue;
    }
    // An empty value leaves the blank row's value in place. The mine name goes on even when empty,
    // so that nameTaken judges it as well.
    if (!hasValue && field->submitForm != SubmitForm::MineName) continue;
    const QString& column = field->column;
    switch (field->submitForm) {
      case SubmitForm::ByKind:
        if (field->kind == BindKind::Number) {
          db::SetNumField(row, column, value);
        } else if (field->kind == BindKind::Date) {
          db::SetDateField(value, row, column);
          // Counts as given whatever SetDateField made of the value.
          if (column == format.todayColumn) reading.todayGiven = true;
        } else {
          setValue(row, column, value);
        }
        break;
      case SubmitForm::CodeNumber:
        // Text that is no number is skipped and the column stays as it was.
        if (vb::isNumeric(value)) setValue(row, column, vb::val(value));
        break;
      case SubmitForm::MineralCode:
        // The code is read from the first five characters: "12345abc" gives 12345, while "123abc"
        // gives "123ab", which is no number and changes nothing.
        if (const QString code = strings::TrimBlanks(value.left(5)); vb::isNumeric(code))
          setValue(row, column, vb::val(code));
        break;
      case SubmitForm::MultiLine:
        reading.multiLine(column, value);
        break;
      case SubmitForm::MineName:
        // Without a nameTaken hook the name counts as free. A lookup that failed ends the reading
        // as Failed and is not mistaken for a free name.
        if (const auto taken = format.nameTaken ? format.nameTaken(value) : db::ReadResult<bool>(false); !taken.ok()) {
          return {SubmitStatus::Failed, failedRead(db::errorText(taken.error(), db::ErrorTextForm::Submission))};
        } else if (*taken) {
          if (format.duplicateMessage) ui::answerOf(ask, format.duplicateMessage(value));
          // The refusal is left empty because the duplicate message, if the format has one, has
          // already gone to ask.
          return {SubmitStatus::DuplicateName, {}};
        }
        setValue(row, column, value);
        break;
      case SubmitForm::Coordinates:
        if (ui::Refusal refusal = reading.coordinates(*field, lines, position, value))
          return {SubmitStatus::Failed, std::move(refusal)};
        break;
    }
  }
  // Reached only when the lines are used up; the early returns above leave the row without its
  // long texts, today's date and type.
  reading.finish(today);
  return {SubmitStatus::Added, {}};
}

SubmitOutcome readSubmitFile(db::Connection& connection, const SubmitFormat& format, const QString& path,
                             const QDate& today, const ui::Ask& ask) {
  const TextFile::ReadResult file = TextFile::readLines(path);
  if (!file.result.ok()) {
    ui::answerOf(ask, {file.result.message, QStringLiteral("错误"), ui::MsgIcon::Critical});
    return {SubmitStatus::Failed, 0, {}, file.result.message};
  }
  // The test for an empty file comes first, as at(0) needs a line to exist; the size test further
  // down does the same for at(1).
  if (file.lines.isEmpty() || strings::TrimBlanks(file.lines.at(0)) != QStringLiteral("[登记项目]")) {
    ui::answerOf(ask, {QStringLiteral("该文件格式不符合采矿权报盘文件!"), QString(), ui::MsgIcon::Warning});
    return {SubmitStatus::NotSubmitFile, 0, {}, {}};
  }
  if (file.lines.size() < 2 || strings::TrimBlanks(file.lines.at(1)) != format.kindLine) {
    ui::answerOf(ask, {QStringLiteral("该文件格式不符合采矿权报盘文件格式!"), QString(), ui::MsgIcon::Warning});
    return {SubmitStatus::WrongKind, 0, {}, {}};
  }
  const QString& table = format.fields->table();
  const auto readTable = casestore::blankRow(connection, table);
  if (!readTable) {
    ui::answerOf(ask, {readTable.error().message, QStringLiteral("错误"), ui::MsgIcon::Critical});
    return {SubmitStatus::Failed, 0, {}, readTable.error().message};
  }
  db::Record row = *readTable;
  // Reading starts at index 2, the first line after the two headings.
  const ui::Refusable<SubmitStatus> read = readSubmitLines(format, file.lines, 2, row, today, ask);
  if (read.refusal) ui::answerOf(ask, *read.refusal);
  if (read.value != SubmitStatus::Added) return {read.value, 0, {}, read.refusal ? read.refusal->text : QString()};

  // Tested before the insert, so that the unfit columns are named together and no row is written.
  if (const QStringList refused = casestore::columnsThatDoNotFit(table, row); !refused.isEmpty()) {
    ui::answerOf(ask, {casestore::refusedColumnsMessage(refused), QString(), ui::MsgIcon::None});
    return {SubmitStatus::Refused, 0, refused, {}};
  }
  const db::SerialResult stored = casestore::insertRowWithSerial(connection, table, row);
  if (!stored.ok) {
    const QString message = db::errorText(stored.error, db::ErrorTextForm::Submission);
    ui::answerOf(ask, {message, QString(), ui::MsgIcon::Critical});
    // The text goes back in the outcome as well as to ask.
    return {SubmitStatus::Failed, 0, {}, message};
  }
  return {SubmitStatus::Added, stored.serial, {}, {}};
}

}  // namespace forms
