#pragma once
// A dBASE III table (.dbf) with its memo file (.dbt), written by the caller's field descriptors and
// rows. Names and texts are GBK. Nothing reaches the target files until finish() has written the
// whole table: both are written beside their targets and renamed over them at the end, so a failure
// (a file that cannot be made, a value that does not fit) leaves existing files as they were.
//
// Header: version 0x03 (0x83 with a memo field), the date as years since 1900 (2026 is 126), month,
// day, the record count (kept by the writer), header and record lengths, the code-page mark (the
// language driver) at byte 29 (0 unless given); every other reserved byte is zero.
//
// An existing table without memo fields can also be opened to append rows: its fields, records and
// code-page mark are kept, its date becomes the date of the writing, and the new records follow
// them, again all or nothing.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace dbf {

/// The code-page mark of a table whose texts are GBK (code page 936), as readers such as GDAL take it.
constexpr quint8 kCodePageGbk = 0x7A;

/// One field of the table. type is 'C' (text), 'N' (number), 'D' (date), 'M' (memo) or 0 for a
/// column without mapping, which takes no bytes of the record (its length should be 0).
struct FieldDescriptor {
  QString name;  // GBK, cut to 11 bytes at a character boundary
  char type = 'C';
  int length = 0;  // bytes in the record, at most 254 (memo fields 10)
  int decimals = 0;
};

/// The 32-byte header and the descriptors with their 0x0D terminator, as written for the date
/// (a year before 1900 is written as 0, after 2155 as 255).
QByteArray headerBytes(const std::vector<FieldDescriptor>& fields, QDate date, quint32 recordCount = 0,
                       quint8 codePage = 0);

/// The GBK bytes of a text cut to at most maxBytes without splitting a character. Characters GBK
/// cannot hold are left out of the count as a failure: nullopt then.
std::optional<QByteArray> gbkCut(const QString& text, int maxBytes);

class DbfWriter {
 public:
  enum class Status {
    Ok,
    OpenFailed,   // a file could not be made
    WriteFailed,  // writing or renaming failed
    TooWide,      // a number does not fit its field
    Unencodable,  // a text holds a character GBK cannot hold
    BadRow        // a row with another number of values than fields
  };
  struct Result {
    Status status = Status::Ok;
    QString message;  // names the field for TooWide and Unencodable
    bool ok() const { return status == Status::Ok; }
  };

  /// Starts the table at path (the memo file at path with its last character replaced by "t", only
  /// when a field is a memo field), with the header dated `date` and the code-page mark codePage.
  DbfWriter(const QString& path, std::vector<FieldDescriptor> fields, QDate date = QDate::currentDate(),
            quint8 codePage = 0);

  /// Opens the existing table at path to append rows after its records, its header dated `date`. A
  /// file that is no table, or a table with memo fields, fails with OpenFailed; the file stays as it
  /// was until finish().
  static std::unique_ptr<DbfWriter> openForAppend(const QString& path, QDate date = QDate::currentDate());

  /// The table's fields (read from the file when opened for appending).
  const std::vector<FieldDescriptor>& fields() const { return mFields; }
  ~DbfWriter();
  DbfWriter(const DbfWriter&) = delete;
  DbfWriter& operator=(const DbfWriter&) = delete;

  /// The outcome of opening; later calls do nothing once a call has failed.
  Result result() const { return mResult; }

  /// Appends one row, one value per field in field order (the value of a type-0 field is ignored).
  /// Null or invalid values give blanks (an empty memo). Texts longer than a 'C' field are cut at a
  /// character boundary; a number wider than its 'N' field fails with TooWide; dates are QDate.
  Result appendRow(const std::vector<QVariant>& values);

  /// Completes the record count, the end mark and the memo header, and puts the files in place.
  Result finish();

  quint32 recordCount() const { return mRecords; }

 private:
  struct Files;
  DbfWriter() = default;
  Result fail(Status status, const QString& message);
  std::optional<QByteArray> fieldBytes(const FieldDescriptor& field, const QVariant& value);

  std::vector<FieldDescriptor> mFields;
  std::unique_ptr<Files> mFiles;
  Result mResult;
  quint32 mRecords = 0;
  quint32 mNextMemoBlock = 1;
};

}  // namespace dbf
