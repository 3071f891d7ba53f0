/*
 * Writes a dBASE table, and its memo file when a field needs one, through temporary files that
 * finish() commits. A writer begins either with a fresh header or with the records of an existing
 * table copied in; appendRow() then turns each row into one record, and finish() writes the end
 * mark and patches in the numbers known only then. The header, the reader of existing tables and
 * the field conversion must agree on the field lengths. The first failure stays in mResult and
 * cancels the files.
 */
#include "common/core/files/DbfWriter.h"

#include "common/core/text/Gbk.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>

namespace dbf {

namespace {

constexpr int kMemoBlock = 512;

bool hasMemo(const std::vector<FieldDescriptor>& fields) {
  for (const FieldDescriptor& f : fields)
    if (f.type == 'M') return true;
  return false;
}

int recordLength(const std::vector<FieldDescriptor>& fields) {
  int length = 1;  // the deletion flag
  for (const FieldDescriptor& f : fields) length += f.length;
  return length;
}

void putLe16(QByteArray& bytes, int at, quint16 value) {
  qToLittleEndian(value, bytes.data() + at);
}
void putLe32(QByteArray& bytes, int at, quint32 value) {
  qToLittleEndian(value, bytes.data() + at);
}

QByteArray descriptorBytes(const FieldDescriptor& field, int offset) {
  QByteArray bytes(32, '\0');
  const QByteArray name = gbkCut(field.name, 11).value_or(QByteArray());
  bytes.replace(0, name.size(), name);
  bytes[11] = field.type;
  putLe32(bytes, 12, quint32(offset));
  bytes[16] = char(field.length);
  bytes[17] = char(field.decimals);
  return bytes;
}

QString memoPath(const QString& path) {
  return path.left(path.size() - 1) + QLatin1Char('t');
}

QByteArray padded(QByteArray bytes, int length, bool right) {
  const QByteArray blanks(length - bytes.size(), ' ');
  return right ? blanks + bytes : bytes + blanks;
}

// What an existing table holds: its fields, its record count and where its records end.
struct TableLayout {
  std::vector<FieldDescriptor> fields;
  quint32 records = 0;
  qsizetype end = 0;
};

// Reads the header of a table without memo fields; nullopt for anything else.
std::optional<TableLayout> readLayout(const QByteArray& bytes) {
  // The low three bits must be 3 and the top bit, which marks a memo file, clear: 0x03 passes,
  // 0x83 does not.
  if (bytes.size() < 33 || (quint8(bytes[0]) & 0x07) != 0x03 || (quint8(bytes[0]) & 0x80)) return std::nullopt;
  TableLayout layout;
  layout.records = qFromLittleEndian<quint32>(bytes.constData() + 4);
  const int headerLength = qFromLittleEndian<quint16>(bytes.constData() + 8);
  const int rowLength = qFromLittleEndian<quint16>(bytes.constData() + 10);
  int length = 1;
  for (int at = 32; at + 32 <= headerLength && bytes[at] != char(0x0D); at += 32) {
    const QByteArray name = bytes.mid(at, 11);
    FieldDescriptor field{gbk::decode(name.left(name.indexOf('\0') < 0 ? 11 : name.indexOf('\0'))), bytes[at + 11],
                          quint8(bytes[at + 16]), quint8(bytes[at + 17])};
    if (field.type == 'M') return std::nullopt;
    length += field.length;
    layout.fields.push_back(field);
  }
  layout.end = headerLength + qsizetype(layout.records) * rowLength;
  // Appended records are built from the descriptors, so their lengths must add up to the stored
  // record length. A file shorter than its record count promises is refused too.
  if (layout.fields.empty() || length != rowLength || layout.end > bytes.size()) return std::nullopt;
  return layout;
}

// The header's date: years since 1900, month, day at bytes 1 to 3.
void putDate(QByteArray& header, QDate date) {
  header[1] = char(std::clamp(date.year() - 1900, 0, 255));
  header[2] = char(date.month());
  header[3] = char(date.day());
}

}  // namespace

// Stops at the first character that would pass maxBytes, so one that GBK cannot hold fails the
// call only if the loop reaches it. Three two-byte characters cut to 5 bytes give 4.
std::optional<QByteArray> gbkCut(const QString& text, int maxBytes) {
  QByteArray out;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const std::optional<QByteArray> bytes = gbk::encode(QStringView(text).mid(i, width));
    if (!bytes) return std::nullopt;
    if (out.size() + bytes->size() > maxBytes) break;
    out += *bytes;
    i += width;
  }
  return out;
}

QByteArray headerBytes(const std::vector<FieldDescriptor>& fields, QDate date, quint32 recordCount, quint8 codePage) {
  QByteArray bytes(32, '\0');
  bytes[0] = char(hasMemo(fields) ? 0x83 : 0x03);
  putDate(bytes, date);
  putLe32(bytes, 4, recordCount);
  putLe16(bytes, 8, quint16(32 * fields.size() + 33));
  putLe16(bytes, 10, quint16(recordLength(fields)));
  bytes[29] = char(codePage);
  int offset = 1;
  for (const FieldDescriptor& f : fields) {
    bytes += descriptorBytes(f, offset);
    offset += f.length;
  }
  bytes += char(0x0D);
  return bytes;
}

struct DbfWriter::Files {
  QSaveFile table;
  std::unique_ptr<QSaveFile> memo;
  explicit Files(const QString& path) : table(path) {}
};

DbfWriter::DbfWriter(const QString& path, std::vector<FieldDescriptor> fields, QDate date, quint8 codePage)
    : mFields(std::move(fields)), mFiles(std::make_unique<Files>(path)) {
  if (!mFiles->table.open(QIODevice::WriteOnly)) {
    fail(Status::OpenFailed, mFiles->table.errorString());
    return;
  }
  if (mFiles->table.write(headerBytes(mFields, date, 0, codePage)) < 0)
    fail(Status::WriteFailed, mFiles->table.errorString());
  if (!hasMemo(mFields)) return;
  mFiles->memo = std::make_unique<QSaveFile>(memoPath(path));
  if (!mFiles->memo->open(QIODevice::WriteOnly)) {
    fail(Status::OpenFailed, mFiles->memo->errorString());
    return;
  }
  mFiles->memo->write(QByteArray(kMemoBlock, '\0'));  // the header block; its next-block number comes last
}

// Defined here, where Files is complete. Without a finish() the QSaveFile objects drop their
// temporary files and the targets stay untouched.
DbfWriter::~DbfWriter() = default;

std::unique_ptr<DbfWriter> DbfWriter::openForAppend(const QString& path, QDate date) {
  std::unique_ptr<DbfWriter> writer(new DbfWriter());
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    writer->mResult = {Status::OpenFailed, file.errorString()};
    return writer;
  }
  const QByteArray bytes = file.readAll();
  std::optional<TableLayout> layout = readLayout(bytes);
  if (!layout) {
    writer->mResult = {Status::OpenFailed, QStringLiteral("不是可追加的 dBASE 表: ") + path};
    return writer;
  }
  writer->mFields = std::move(layout->fields);
  writer->mRecords = layout->records;
  writer->mFiles = std::make_unique<Files>(path);
  if (!writer->mFiles->table.open(QIODevice::WriteOnly)) {
    writer->fail(Status::OpenFailed, writer->mFiles->table.errorString());
    return writer;
  }
  // Cutting after the last record drops the old end mark, so new records follow directly and
  // finish() sets a new mark. With a header of 97 bytes and 3 records of 19, 154 bytes are kept.
  QByteArray kept = bytes.left(layout->end);
  putDate(kept, date);
  if (writer->mFiles->table.write(kept) != layout->end)
    writer->fail(Status::WriteFailed, writer->mFiles->table.errorString());
  return writer;
}

// Only the first failure is recorded, so the message names the cause. A cancelled QSaveFile can no
// longer be committed.
DbfWriter::Result DbfWriter::fail(Status status, const QString& message) {
  if (mResult.ok()) mResult = {status, message};
  if (mFiles) {
    mFiles->table.cancelWriting();
    if (mFiles->memo) mFiles->memo->cancelWriting();
  }
  return mResult;
}

// Gives the field's bytes for the record, or nullopt after fail() has recorded why. The bytes must
// be as many as the field's length, or the later fields would shift against the header's offsets.
std::optional<QByteArray> DbfWriter::fieldBytes(const FieldDescriptor& field, const QVariant& value) {
  const bool blank = !value.isValid() || value.isNull();
  switch (field.type) {
    case 'C': {
      const std::optional<QByteArray> text = gbkCut(blank ? QString() : value.toString(), field.length);
      if (!text) fail(Status::Unencodable, field.name);
      return text ? std::optional(padded(*text, field.length, false)) : std::nullopt;
    }
    case 'N': {
      if (blank) return QByteArray(field.length, ' ');
      // With 2 decimals 3.14159 becomes "3.14" and is set to the right of its field; 12345.5
      // becomes "12345.50", whose 8 bytes are too wide for a field of 6.
      const QByteArray text = QByteArray::number(value.toDouble(), 'f', field.decimals);
      if (text.size() > field.length) {
        fail(Status::TooWide, field.name);
        return std::nullopt;
      }
      return padded(text, field.length, true);
    }
    case 'D': {
      const QDate date = blank ? QDate() : value.toDate();
      // Takes 8 bytes whatever the descriptor says, so a 'D' field must be declared with length 8.
      return padded(date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(), 8, false);
    }
    case 'M': {
      const QString text = blank ? QString() : value.toString();
      if (text.isEmpty()) return QByteArray(field.length, ' ');
      const std::optional<QByteArray> bytes = gbk::encode(text);
      if (!bytes) {
        fail(Status::Unencodable, field.name);
        return std::nullopt;
      }
      // Two 0x1A bytes end the text, then zeros fill the last block; the outer remainder adds none
      // when it is already full. 600 bytes of text become 602, then 1024: blocks 1 and 2 after the
      // header block 0, with 3 the next free number.
      QByteArray block = *bytes + QByteArray(2, char(0x1A));
      block += QByteArray((kMemoBlock - block.size() % kMemoBlock) % kMemoBlock, '\0');
      const quint32 number = mNextMemoBlock;
      mNextMemoBlock += quint32(block.size() / kMemoBlock);
      mFiles->memo->write(block);
      return padded(QByteArray::number(number), field.length, true);
    }
    default:
      return QByteArray();
  }
}

DbfWriter::Result DbfWriter::appendRow(const std::vector<QVariant>& values) {
  if (!mResult.ok()) return mResult;
  if (values.size() != mFields.size()) return fail(Status::BadRow, QString());
  // The record is collected in full before it is written, starting with a blank as the flag of a
  // record not deleted, so a value that fails puts no part of its row in the table.
  QByteArray record(1, ' ');
  for (size_t i = 0; i < mFields.size(); ++i) {
    const std::optional<QByteArray> bytes = fieldBytes(mFields[i], values[i]);
    if (!bytes) return mResult;
    record += *bytes;
  }
  if (mFiles->table.write(record) != record.size()) return fail(Status::WriteFailed, mFiles->table.errorString());
  ++mRecords;
  return mResult;
}

DbfWriter::Result DbfWriter::finish() {
  if (!mResult.ok()) return mResult;
  QSaveFile& table = mFiles->table;
  QByteArray count(4, '\0');
  putLe32(count, 0, mRecords);
  // The end mark must be written first, while the position is still behind the last record; the
  // seek then goes back to the count at bytes 4 to 7 of the header.
  const bool written = table.write(QByteArray(1, char(0x1A))) == 1 && table.seek(4) && table.write(count) == 4;
  if (!written) return fail(Status::WriteFailed, table.errorString());
  // The memo file is committed before the table, so when that fails the table's target has not
  // been touched.
  if (mFiles->memo) {
    QByteArray next(4, '\0');
    putLe32(next, 0, mNextMemoBlock);
    if (!mFiles->memo->seek(0) || mFiles->memo->write(next) != 4 || !mFiles->memo->commit())
      return fail(Status::WriteFailed, mFiles->memo->errorString());
  }
  if (!table.commit()) return fail(Status::WriteFailed, table.errorString());
  return mResult;
}

}  // namespace dbf
