#include "common/core/files/DbfWriter.h"

#include "common/core/text/Gbk.h"

#include <QSaveFile>
#include <QtEndian>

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

}  // namespace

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

QByteArray headerBytes(const std::vector<FieldDescriptor>& fields, QDate date, quint32 recordCount) {
  QByteArray bytes(32, '\0');
  bytes[0] = char(hasMemo(fields) ? 0x83 : 0x03);
  bytes[1] = char(date.year() % 100);
  bytes[2] = char(date.month());
  bytes[3] = char(date.day());
  putLe32(bytes, 4, recordCount);
  putLe16(bytes, 8, quint16(32 * fields.size() + 33));
  putLe16(bytes, 10, quint16(recordLength(fields)));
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

DbfWriter::DbfWriter(const QString& path, std::vector<FieldDescriptor> fields, QDate date)
    : mFields(std::move(fields)), mFiles(std::make_unique<Files>(path)) {
  if (!mFiles->table.open(QIODevice::WriteOnly)) {
    fail(Status::OpenFailed, mFiles->table.errorString());
    return;
  }
  if (mFiles->table.write(headerBytes(mFields, date)) < 0) fail(Status::WriteFailed, mFiles->table.errorString());
  if (!hasMemo(mFields)) return;
  mFiles->memo = std::make_unique<QSaveFile>(memoPath(path));
  if (!mFiles->memo->open(QIODevice::WriteOnly)) {
    fail(Status::OpenFailed, mFiles->memo->errorString());
    return;
  }
  mFiles->memo->write(QByteArray(kMemoBlock, '\0'));  // the header block; its next-block number comes last
}

DbfWriter::~DbfWriter() = default;

DbfWriter::Result DbfWriter::fail(Status status, const QString& message) {
  if (mResult.ok()) mResult = {status, message};
  if (mFiles) {
    mFiles->table.cancelWriting();
    if (mFiles->memo) mFiles->memo->cancelWriting();
  }
  return mResult;
}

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
      const QByteArray text = QByteArray::number(value.toDouble(), 'f', field.decimals);
      if (text.size() > field.length) {
        fail(Status::TooWide, field.name);
        return std::nullopt;
      }
      return padded(text, field.length, true);
    }
    case 'D': {
      const QDate date = blank ? QDate() : value.toDate();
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
  const bool written = table.write(QByteArray(1, char(0x1A))) == 1 && table.seek(4) && table.write(count) == 4;
  if (!written) return fail(Status::WriteFailed, table.errorString());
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
