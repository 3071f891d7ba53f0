/*
 * Turns case records into the lines of a submission file and writes one file per record.
 * WriteSubmission takes the block for the table, reads each record by its serial and hands the row
 * to blockLines, which lays out the header, the key lines and the coordinate part. Malformed
 * coordinates travel back as an empty optional, from coordinatePart through blockLines, so no file
 * is begun for that record. A record that fails goes into the outcome's lists and the loop carries
 * on with the next one.
 */
#include "veltrane/query/SubmitWriter.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/CoordTokens.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/text/TextFile.h"
#include "forms/frame/FieldTable.h"

#include <QFileInfo>

namespace query {

namespace {

constexpr int kMostLines = 32767;

// Three digits are a minimum width: 7 gives "XY007", 1000 gives "XY1000".
QString lineNumber(int k) {
  return QStringLiteral("XY") + QStringLiteral("%1").arg(k, 3, 10, QChar(u'0'));
}

QString valueText(const db::Record& row, const QString& column, ValueForm form) {
  // Nulls end here, so the conversions below see only columns that hold a value; the caller still
  // writes the key with nothing after "=".
  if (form == ValueForm::Empty || column.isEmpty() || row.isNull(column)) return {};
  switch (form) {
    case ValueForm::Text:
      return db::FieldText(row, column);
    case ValueForm::Continued:
      return Mask_LineFeeds(db::FieldText(row, column));
    case ValueForm::Number:
      return vb::generalNumber(row.number(column));
    case ValueForm::Date:
    case ValueForm::Month: {
      const QDate date = row.date(column);
      // A stored value that gives no valid date is written as its text, so it is not lost from the
      // file.
      if (!date.isValid()) return db::FieldText(row, column);
      return date.toString(form == ValueForm::Date ? u"yyyy/MM/dd" : u"yyyy/MM");
    }
    case ValueForm::Empty:
      break;
  }
  return {};
}

/// The line as the kind's reader takes it: the reader's column, continued where it reads continuation
/// lines.
SubmitLine asReaderTakesIt(const SubmitBlock& block, SubmitLine line) {
  if (!block.reader || line.key.isEmpty()) return line;
  if (const forms::FieldSpec* spec = block.reader->bySubmitKey(line.key)) {
    // The reader's column replaces the block's own whenever the key is known, while the form
    // changes only for multi-line fields and otherwise stays as the block states it.
    line.column = spec->column;
    if (spec->submitForm == forms::SubmitForm::MultiLine) line.form = ValueForm::Continued;
  }
  return line;
}

}  // namespace

QString Mask_LineFeeds(const QString& text) {
  QString out = text;
  return out.replace(u'\n', QStringLiteral("\n***"));
}

std::optional<QStringList> coordinatePart(const QString& coordinates) {
  QStringList lines{QStringLiteral("矿区范围拐点坐标总数应小于1000个")};
  if (coordinates.trimmed().isEmpty()) {
    lines << QStringLiteral("矿区范围拐点坐标与标高的总行数= 0");
    return lines;
  }
  coords::CoordTokenReader reader(coordinates);
  const std::optional<int> blocks = reader.nextCount();
  if (!blocks || *blocks < 0) return std::nullopt;
  QStringList body;
  int k = 0;
  for (int b = 0; b < *blocks; ++b) {
    const std::optional<int> points = reader.nextCount();
    if (!points || *points < 0) return std::nullopt;
    // Each block is its points, three tokens apiece, then one closing line of four tokens marked
    // 标高, hence the extra pass. A block of 4 points takes 16 tokens and gives 5 lines, XY005 being
    // the 标高 line.
    for (int i = 0; i < *points + 1; ++i) {
      const int count = i < *points ? 3 : 4;
      QStringList tokens;
      for (int t = 0; t < count; ++t) {
        const std::optional<QString> token = reader.next();
        if (!token) return std::nullopt;
        tokens << *token;
      }
      if (++k > kMostLines) return std::nullopt;
      body << lineNumber(k) + u'=' + (i < *points ? QString() : QStringLiteral("标高,")) + tokens.join(u',');
    }
  }
  // The total is known only once all blocks are walked, so the body is gathered apart and appended
  // after the count line.
  lines << QStringLiteral("矿区范围拐点坐标与标高的总行数=  ") + QString::number(k);
  return lines + body;
}

std::optional<QStringList> blockLines(const SubmitBlock& block, const db::Record& row) {
  QStringList lines{QStringLiteral("[登记项目]"), block.kindLine};
  if (block.everyColumn) {
    for (const QString& column : row.fields().names()) {
      // With the coordinates left out, this branch never calls coordinatePart, so a transfer row
      // cannot be reported as malformed.
      if (column == schema::kCaseSerial || column == schema::kAreaCoords) continue;
      lines << column + u'=' + valueText(row, column, ValueForm::Continued);
    }
    return lines;
  }
  for (const SubmitLine& raw : block.lines) {
    if (raw.key.isEmpty()) {
      const std::optional<QStringList> part = coordinatePart(row.text(raw.column));
      if (!part) return std::nullopt;
      lines += *part;
      continue;
    }
    const SubmitLine line = asReaderTakesIt(block, raw);
    lines << line.key + u'=' + valueText(row, line.column, line.form);
  }
  return lines;
}

QString numberedPath(const QString& path, int k) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  const qsizetype dot = name.indexOf(u'.');
  const QString numbered = dot < 0 ? name + QString::number(k) : name.left(dot) + QString::number(k) + name.mid(dot);
  return path.left(path.size() - name.size()) + numbered;
}

SubmissionOutcome WriteSubmission(db::Connection& connection, const QString& table, bool picker,
                                  const QList<qint32>& serials, const QString& path) {
  SubmissionOutcome outcome;
  const SubmitBlock* block = blockOfTable(table, picker);
  const QString select = QStringLiteral("select * from ") + table + QStringLiteral(" where 申请序号=?");
  for (int k = 1; k <= serials.size(); ++k) {
    const qint32 serial = serials.at(k - 1);
    // A record that cannot be read is listed as failed.
    const auto rows = block ? connection.query(select, {serial}) : db::QueryResult(db::Recordset());
    if (!block || !rows || rows.isEmpty()) {
      outcome.failed << serial;
      continue;
    }
    const std::optional<QStringList> lines = blockLines(*block, rows.at(0));
    if (!lines) {
      outcome.malformed << serial;
      continue;
    }
    // The number is the record's position in serials, not a count of files: if the second of three
    // fails, out1.txt and out3.txt are written.
    const QString file = serials.size() == 1 ? path : numberedPath(path, k);
    if (!TextFile::writeLines(file, *lines).ok()) {
      outcome.failed << serial;
      continue;
    }
    outcome.written << file;
  }
  return outcome;
}

QString submissionMessage(const SubmissionOutcome& outcome) {
  if (outcome.ok()) return QStringLiteral("文件输出完成！");
  QStringList names;
  for (qint32 serial : outcome.failed) names << QStringLiteral("申请序号 %1").arg(serial);
  for (qint32 serial : outcome.malformed) names << QStringLiteral("申请序号 %1（区域坐标有误）").arg(serial);
  return QStringLiteral("写报盘出现错误!\n") + names.join(u'\n');
}

}  // namespace query
