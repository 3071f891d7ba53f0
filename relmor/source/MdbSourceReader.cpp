#include "relmor/source/MdbSourceReader.h"

#include "common/core/db/FieldTypeClass.h"

#include <mdbtools.h>

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <cstring>

namespace relmor {

namespace {

constexpr size_t kBindSize = 256 * 1024;

struct TableDefDeleter {
  void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TableDefPtr = std::unique_ptr<MdbTableDef, TableDefDeleter>;

QString columnName(const MdbColumn* column) {
  return QString::fromUtf8(column->name);
}

QVariant dateOfText(const QString& text) {
  // Written by libmdb as "%Y/%m/%d %H:%M:%S"; a year below 1000 comes without leading zeros.
  static const QRegularExpression form(
      QStringLiteral("^(\\d{1,4})/(\\d{1,2})/(\\d{1,2}) (\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return text;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
  if (!date.isValid() || !time.isValid()) return text;
  return QDateTime(date, time, Qt::UTC);
}

// A date column's stored value: days since 1899-12-30, the time of day as the fraction, which for
// days before then counts forward from the negative whole day. Read from the row itself, since
// libmdb's text form of a date before 1899-12-30 is empty of meaning.
QVariant dateOfStored(const unsigned char* bytes) {
  double days = 0;
  std::memcpy(&days, bytes, sizeof days);
  if (!std::isfinite(days) || std::fabs(days) > 3e6) return QVariant(QMetaType::fromType<QDateTime>());
  const double whole = std::trunc(days);
  const qint64 msecs = std::llround(std::fabs(days - whole) * 86400000.0);
  const QDateTime midnight(QDate(1899, 12, 30).addDays(qint64(whole)), QTime(0, 0), Qt::UTC);
  return midnight.addMSecs(msecs - msecs % 1000);
}

}  // namespace

struct MdbSourceReader::Handle {
  MdbHandle* mdb = nullptr;
  ~Handle() {
    if (mdb) mdb_close(mdb);
  }
  // The catalogue entry of a user table of exactly this name; nullptr when there is none.
  MdbCatalogEntry* table(const QString& name) const {
    for (guint i = 0; mdb->catalog && i < mdb->catalog->len; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
      if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry) &&
          QString::fromUtf8(entry->object_name) == name)
        return entry;
    }
    return nullptr;
  }
  TableDefPtr read(const QString& name) const {
    MdbCatalogEntry* entry = table(name);
    if (!entry) return nullptr;
    TableDefPtr def(mdb_read_table(entry));
    if (def) mdb_read_columns(def.get());
    return def;
  }
};

MdbSourceReader::~MdbSourceReader() = default;

std::unique_ptr<MdbSourceReader> MdbSourceReader::open(const QString& path, db::DbResult* error) {
  // Old registers were written on Chinese Windows: Jet 3 text is in the GBK code page.
  qputenv("MDB_JET3_CHARSET", "CP936");
  auto reader = std::unique_ptr<MdbSourceReader>(new MdbSourceReader);
  reader->mHandle = std::make_unique<Handle>();
  MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
  if (!mdb || !mdb_read_catalog(mdb, MDB_ANY)) {
    if (mdb) mdb_close(mdb);
    if (error) *error = db::DbResult::failure(QStringLiteral("无法读取数据库文件 ") + path);
    return nullptr;
  }
  reader->mHandle->mdb = mdb;
  mdb_set_date_fmt(mdb, "%Y/%m/%d %H:%M:%S");
  mdb_set_boolean_fmt_numbers(mdb);
  mdb_set_bind_size(mdb, kBindSize);
  if (error) *error = db::DbResult::success();
  return reader;
}

QStringList MdbSourceReader::tables() {
  QStringList out;
  GPtrArray* catalog = mHandle->mdb->catalog;
  for (guint i = 0; catalog && i < catalog->len; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
    if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry)) out << QString::fromUtf8(entry->object_name);
  }
  return out;
}

int MdbSourceReader::adoTypeOfJet(int jetType) {
  switch (jetType) {
    case MDB_BOOL:
      return db::ado::Boolean;
    case MDB_BYTE:
      return db::ado::UnsignedTinyInt;
    case MDB_INT:
      return db::ado::SmallInt;
    case MDB_LONGINT:
      return db::ado::Integer;
    case MDB_MONEY:
      return db::ado::Currency;
    case MDB_FLOAT:
      return db::ado::Single;
    case MDB_DOUBLE:
      return db::ado::Double;
    case MDB_DATETIME:
      return db::ado::Date;
    case MDB_BINARY:
      return db::ado::VarBinary;
    case MDB_TEXT:
      return db::ado::VarWChar;
    case MDB_OLE:
      return db::ado::LongVarBinary;
    case MDB_MEMO:
      return db::ado::LongVarWChar;
    case MDB_REPID:
      return db::ado::Guid;
    case MDB_NUMERIC:
      return db::ado::Numeric;
    default:
      return 0;
  }
}

QVariant MdbSourceReader::valueOfText(const QString& text, int jetType) {
  if (text.isEmpty()) return QVariant(QMetaType::fromType<QString>());
  switch (jetType) {
    case MDB_BOOL:
      return text != u"0";
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
      return text.toLongLong();
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
      return text.toDouble();
    case MDB_DATETIME:
      return dateOfText(text);
    case MDB_OLE:
      return QVariant(QMetaType::fromType<QString>());
    default:
      return text;
  }
}

std::vector<SourceColumn> MdbSourceReader::columns(const QString& table) {
  std::vector<SourceColumn> out;
  const TableDefPtr def = mHandle->read(table);
  if (!def) return out;
  for (guint i = 0; i < def->num_cols; ++i) {
    const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
    out.push_back({columnName(column), adoTypeOfJet(column->col_type)});
  }
  return out;
}

qint64 MdbSourceReader::rowCount(const QString& table) {
  const TableDefPtr def = mHandle->read(table);
  return def ? qint64(def->num_rows) : -1;
}

db::DbResult MdbSourceReader::forEachRow(const QString& table, const std::function<bool(const db::Record&)>& visit) {
  const TableDefPtr def = mHandle->read(table);
  if (!def) return db::DbResult::failure(QStringLiteral("数据库中表 [") + table + QStringLiteral("] 不存在..."));
  const int count = int(def->num_cols);
  QStringList names;
  std::vector<int> types;
  std::vector<std::vector<char>> buffers(size_t(count), std::vector<char>(kBindSize + 1));
  std::vector<int> lengths(size_t(count), 0);
  for (int i = 0; i < count; ++i) {
    const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, guint(i)));
    names << columnName(column);
    types.push_back(column->col_type);
    mdb_bind_column(def.get(), i + 1, buffers[size_t(i)].data(), &lengths[size_t(i)]);
  }
  auto fields = std::make_shared<const db::Fields>(names);
  mdb_rewind_table(def.get());
  while (mdb_fetch_row(def.get())) {
    std::vector<QVariant> values;
    values.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      const int length = std::clamp(lengths[size_t(i)], 0, int(kBindSize));
      const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, guint(i)));
      if (types[size_t(i)] == MDB_DATETIME && length > 0 && column->cur_value_len == 8)
        values.push_back(dateOfStored(mHandle->mdb->pg_buf + column->cur_value_start));
      else
        values.push_back(valueOfText(QString::fromUtf8(buffers[size_t(i)].data(), length), types[size_t(i)]));
    }
    if (!visit(db::Record(fields, std::move(values)))) break;
  }
  return db::DbResult::success();
}

}  // namespace relmor
