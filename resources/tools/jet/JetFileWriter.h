#pragma once
// Writes a minimal Jet 4 database file (the format of Access 2000-2003 .mdb files) for tests and
// benchmarks of the legacy-register reader: tables of text, memo, whole-number, floating-point,
// currency, date and yes/no columns, their rows, and the system catalogue that lists them. No
// indexes, relations, queries or properties. Tables are written one after the other, rows streamed
// to the file, so a large table needs no more memory than one page.
//
// The layout: page 0 the file header; page 2 the definition of the catalogue MSysObjects; then,
// table by table, its definition page(s), its data pages and one page holding its page maps; at the
// end the catalogue's rows. Texts are stored as UTF-16 (uncompressed); a memo is kept inside its
// row, or on a page of its own when the row would not hold it.

#include <QFile>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

class JetFileWriter {
 public:
  /// Column types by their Jet type number.
  enum class Type : uint8_t {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,  // 16-bit
    Long = 0x04,     // 32-bit
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Text = 0x0a,
    Ole = 0x0b,  // written as Null only
    Memo = 0x0c
  };
  struct Column {
    QString name;
    Type type = Type::Text;
    int length = 255;  // Text: the declared length in characters; ignored otherwise
  };

  /// Creates (or replaces) the file; errorText() tells when it cannot be written.
  explicit JetFileWriter(const QString& path);
  ~JetFileWriter();
  JetFileWriter(const JetFileWriter&) = delete;
  JetFileWriter& operator=(const JetFileWriter&) = delete;

  /// Starts a new table (the previous one is closed). At most 255 columns, names unique.
  bool beginTable(const QString& name, const std::vector<Column>& columns);
  /// Appends a row to the current table: one value per column, a null or invalid QVariant for Null.
  /// Texts longer than the column's length, values a column cannot hold and rows too large for a
  /// page are refused (false, errorText()).
  bool addRow(const QVariantList& values);
  /// Closes the last table and writes the catalogue and the header; the file is complete after it.
  bool finish();

  QString errorText() const { return mError; }

  /// A date and time as Jet stores it: days since 1899-12-30, the time of day as the fraction (for
  /// days before then the fraction counts forward from the negative whole day).
  static double jetDate(const QDateTime& value);

 private:
  struct TableState;
  struct PageRow;
  bool fail(const QString& text);
  bool closeTable();
  QByteArray encodeRow(const QVariantList& values, bool* ok);
  bool appendValue(const Column& column, const QVariant& value, QByteArray& fixed, QByteArray& variable,
                   std::vector<uint8_t>& nulls, int columnNumber);
  QByteArray memoField(const QByteArray& text, bool* ok);
  bool putRow(const QByteArray& row);
  bool flushDataPage();
  quint32 writeRowPage(const std::vector<QByteArray>& rows, quint32 owner);
  /// The row that maps a table's data pages; empty when it cannot be written.
  QByteArray usageMap(const std::vector<quint32>& pages);
  bool writeTableDefinition(const TableState& table, quint32 mapPage);
  bool writePage(quint32 page, const QByteArray& bytes);
  bool writeHeader();
  quint32 allocatePage() { return mNextPage++; }

  QFile mFile;
  QString mError;
  quint32 mNextPage = 3;
  std::vector<TableState> mTables;
  std::vector<QByteArray> mPageRows;  // rows of the current data page, not yet written
  int mPageBytes = 0;
};
