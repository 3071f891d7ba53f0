/*
 * Reads an old register's tables through a reader process, one process for the catalogue and a
 * fresh one for each pass over a table's rows. The catalogue fills mTables when the file opens,
 * and the other methods answer from it without starting a process. forEachRow asks for its table
 * by position in mTables, so that order must stay as it was read. Each row arrives as a tag and
 * one value for each column, which readValue decodes by the column's Jet type. A stream that ends
 * early, holds an unexpected tag or does not finish cleanly makes the whole read fail.
 */
#include "relmor/source/MdbSourceReader.h"

#include "common/core/db/FieldTypeClass.h"
#include "relmor/jetrows/RowStream.h"
#include "relmor/source/JetRowsProcess.h"

#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>

using namespace jetrows;

namespace relmor {

struct MdbSourceReader::Table {
  QString name;
  qint64 rows = 0;
  std::vector<upgrade::SourceColumn> columns;
  // Runs parallel to columns: entry i is the raw Jet type of column i, which readValue needs
  // because the ADO type in columns is only for callers.
  std::vector<int> jetTypes;
  // Built once from the column names and shared by every record of the table, so a row carries
  // only its values.
  std::shared_ptr<const db::Fields> fields;
};

namespace {

QVariant dateOfText(const QString& text) {
  // Written by libmdb as "%Y/%m/%d %H:%M:%S"; a year below 1000 comes without leading zeros.
  static const QRegularExpression form(
      QStringLiteral("^(\\d{1,4})/(\\d{1,2})/(\\d{1,2}) (\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
  const QRegularExpressionMatch m = form.match(text);
  // Text of another form, or an impossible date such as 2001/2/30 below, is handed back as the
  // text itself, so the stored content is not lost.
  if (!m.hasMatch()) return text;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
  if (!date.isValid() || !time.isValid()) return text;
  return QDateTime(date, time, Qt::UTC);
}

// A date column's stored value: days since 1899-12-30, the time of day as the fraction, which for
// days before then counts forward from the negative whole day.
QVariant dateOfStored(const char* bytes) {
  const double days = std::bit_cast<double>(qFromLittleEndian<quint64>(bytes));
  // Checked before the cast to qint64, since NaN, infinity or a huge number has no usable day
  // count; such a value becomes a Null of the date type.
  if (!std::isfinite(days) || std::fabs(days) > 3e6) return QVariant(QMetaType::fromType<QDateTime>());
  // For -1.25 the whole day is -1 and the fraction 0.25, giving 1899-12-29 06:00; 2.5 gives
  // 1900-01-01 12:00.
  const double whole = std::trunc(days);
  const qint64 msecs = std::llround(std::fabs(days - whole) * 86400000.0);
  const QDateTime midnight(QDate(1899, 12, 30).addDays(qint64(whole)), QTime(0, 0), Qt::UTC);
  // Cuts to whole seconds, but only after rounding to the nearest millisecond, so a fraction a
  // hair below a full second does not lose that second.
  return midnight.addMSecs(msecs - msecs % 1000);
}

// Only digits, signs, a decimal point and exponents: text that std::from_chars reads exactly as
// QString's conversion does, when it reads all of it (spaces, "inf" or "nan" take the QString road).
bool isPlainDecimal(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789.-+eE") == std::string_view::npos;
}

template <typename Number>
std::optional<Number> plainNumber(std::string_view text) {
  Number value{};
  if (!isPlainDecimal(text)) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A partly read number counts as no number: "12.5" read as an integer stops at the point and is
  // refused here, and so is "+5", as from_chars takes no plus sign. The caller then converts
  // through QString.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// One value of a row of the stream, turned into the value type the readers give.
bool readValue(JetRowsProcess& in, int jetType, QVariant& value) {
  quint64 head = 0;
  const char* data = nullptr;
  if (!in.readNumber(head)) return false;
  // The low kKindBits bits of the head give the kind, the bits above them the byte count of a
  // text. Null and date values have no count, so other bits set there mean a broken stream.
  switch (head & ((1u << kKindBits) - 1)) {
    case NullValue:
      value = QVariant(QMetaType::fromType<QString>());
      return head == NullValue;
    case TextValue: {
      const qsizetype size = qsizetype(head >> kKindBits);
      if (!in.readBytes(size, data)) return false;
      value = MdbSourceReader::valueOfUtf8(data, size, jetType);
      return true;
    }
    case DateValue:
      if (head != DateValue || !in.readBytes(8, data)) return false;
      value = dateOfStored(data);
      return true;
    default:
      return false;
  }
}

db::DbResult unreadable(const QString& path) {
  return db::DbResult::failure(QStringLiteral("无法读取数据库文件 ") + path);
}

}  // namespace

// Defined here because Table is complete only in this file, and destroying mTables needs the
// complete type.
MdbSourceReader::~MdbSourceReader() = default;

upgrade::OpenedReader MdbSourceReader::open(const QString& path) {
  auto reader = std::unique_ptr<MdbSourceReader>(new MdbSourceReader);
  reader->mPath = path;
  JetRowsProcess in;
  // The clean end is asked for only after the catalogue has been read in full. On any failure the
  // half-filled reader is dropped with its partial mTables.
  if (!in.start(path) || !reader->readCatalogue(in) || !in.finishedCleanly()) return unreadable(path);
  return std::unique_ptr<upgrade::SourceReader>(std::move(reader));
}

bool MdbSourceReader::readCatalogue(JetRowsProcess& in) {
  quint64 tableCount = 0;
  // The limit keeps every table's position within int, the type forEachRow passes to the process.
  if (!in.readNumber(tableCount) || tableCount > quint64(INT_MAX)) return false;
  for (quint64 t = 0; t < tableCount; ++t) {
    Table& table = mTables.emplace_back();
    quint64 rows = 0, columnCount = 0;
    if (!in.readName(table.name) || !in.readNumber(rows) || !in.readNumber(columnCount) || rows > quint64(LLONG_MAX) ||
        columnCount > kMaxColumns)
      return false;
    // The cast cannot turn negative after the check above, so -1 stays free as rowCount's answer
    // for an unknown table.
    table.rows = qint64(rows);
    QStringList names;
    for (quint64 c = 0; c < columnCount; ++c) {
      QString name;
      quint64 type = 0;
      if (!in.readName(name) || !in.readNumber(type) || type > 0xff) return false;
      names << name;
      table.columns.push_back({name, adoTypeOfJet(int(type))});
      table.jetTypes.push_back(int(type));
    }
    table.fields = std::make_shared<const db::Fields>(names);
  }
  quint8 end = 0;
  return in.readByte(end) && end == EndTag;
}

// Compares names exactly, case included; the first match wins. The pointer leads into mTables, and
// forEachRow turns it back into an index.
const MdbSourceReader::Table* MdbSourceReader::table(const QString& name) const {
  for (const Table& t : mTables)
    if (t.name == name) return &t;
  return nullptr;
}

QStringList MdbSourceReader::tables() {
  QStringList out;
  for (const Table& t : mTables) out << t.name;
  return out;
}

int MdbSourceReader::adoTypeOfJet(int jetType) {
  switch (jetType) {
    case BooleanType:
      return db::ado::Boolean;
    case ByteType:
      return db::ado::UnsignedTinyInt;
    case IntegerType:
      return db::ado::SmallInt;
    case LongIntegerType:
      return db::ado::Integer;
    case MoneyType:
      return db::ado::Currency;
    case FloatType:
      return db::ado::Single;
    case DoubleType:
      return db::ado::Double;
    case DateTimeType:
      return db::ado::Date;
    case BinaryType:
      return db::ado::VarBinary;
    case TextType:
      return db::ado::VarWChar;
    case OleType:
      return db::ado::LongVarBinary;
    case MemoType:
      return db::ado::LongVarWChar;
    case RepIdType:
      return db::ado::Guid;
    case NumericType:
      return db::ado::Numeric;
    default:
      // A type without a counterpart does not fail the catalogue; its column is reported with type
      // 0.
      return 0;
  }
}

QVariant MdbSourceReader::valueOfText(const QString& text, int jetType) {
  if (text.isEmpty()) return QVariant(QMetaType::fromType<QString>());
  switch (jetType) {
    case BooleanType:
      return text != u"0";
    case ByteType:
    case IntegerType:
    case LongIntegerType:
      return text.toLongLong();
    case MoneyType:
    case FloatType:
    case DoubleType:
    case NumericType:
      return text.toDouble();
    case DateTimeType:
      return dateOfText(text);
    case OleType:
      return QVariant(QMetaType::fromType<QString>());
    default:
      return text;
  }
}

// Boolean and number columns are decided from the bytes. An empty text, a number plainNumber
// refuses and the other types go on to valueOfText, which alone holds the rules for Null, dates
// and OLE.
QVariant MdbSourceReader::valueOfUtf8(const char* data, qsizetype size, int jetType) {
  const std::string_view text(data, size_t(std::max<qsizetype>(size, 0)));
  switch (jetType) {
    case BooleanType:
      if (!text.empty()) return text != "0";
      break;
    case ByteType:
    case IntegerType:
    case LongIntegerType:
      if (const std::optional<qlonglong> number = plainNumber<qlonglong>(text)) return *number;
      break;
    case MoneyType:
    case FloatType:
    case DoubleType:
    case NumericType:
      if (const std::optional<double> number = plainNumber<double>(text)) return *number;
      break;
    default:
      break;
  }
  return valueOfText(QString::fromUtf8(data, size), jetType);
}

std::vector<upgrade::SourceColumn> MdbSourceReader::columns(const QString& name) {
  const Table* t = table(name);
  return t ? t->columns : std::vector<upgrade::SourceColumn>();
}

qint64 MdbSourceReader::rowCount(const QString& name) {
  const Table* t = table(name);
  return t ? t->rows : -1;
}

db::DbResult MdbSourceReader::forEachRow(const QString& name, const std::function<bool(const db::Record&)>& visit) {
  const Table* t = table(name);
  if (!t) return db::DbResult::failure(QStringLiteral("数据库中表 [") + name + QStringLiteral("] 不存在..."));
  JetRowsProcess in;
  if (!in.start(mPath, int(t - mTables.data()))) return unreadable(mPath);
  const size_t count = t->columns.size();
  for (;;) {
    quint8 tag = 0;
    if (!in.readByte(tag) || (tag != RowTag && tag != EndTag)) return unreadable(mPath);
    // The end tag alone is not enough: the process must also have finished cleanly, or the table
    // counts as unreadable. The catalogue's row count is not compared with the rows read.
    if (tag == EndTag) return in.finishedCleanly() ? db::DbResult::success() : unreadable(mPath);
    std::vector<QVariant> values(count);
    for (size_t i = 0; i < count; ++i)
      if (!readValue(in, t->jetTypes[i], values[i])) return unreadable(mPath);
    // A visitor that returns false stops the read early, and that is a success: the rest of the
    // stream is neither read nor checked.
    if (!visit(db::Record(t->fields, std::move(values)))) return db::DbResult::success();
  }
}

}  // namespace relmor
