#pragma once
// Rows of a feature table packed by the server into one bytea per block of rows (one range of "OID"s),
// so that the driver makes one round per block instead of one per row, and its unpacking. The copy's
// build (ServerMirror) and the server's dataset (ServerDataset) read the same form; rows streamed one
// at a time (db::ServerStream) are packed into it here (Packer). For the server store.
//
// A block, big-endian: the number of rows n (4 bytes), their OIDs (8 bytes each), then n values in
// the value form. The value form: n lengths (4 bytes each, -1 for null), then the values' bytes one
// after another. The server's blocks hold their rows in "OID" order; the Packer's, in the order they came.

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <algorithm>

namespace mapengine::PackedRows {

/// The aggregate that packs the rows of a group (columns "OID" and wkb, the figure's WKB) into one
/// block, in "OID" order: each part one aggregate, which the server makes faster than one
/// concatenation per row.
inline QString blockSql() {
  return QStringLiteral(
      "int4send(cast(count(*) as integer)) || string_agg(int8send(\"OID\"), ''::bytea order by \"OID\") || "
      "string_agg(int4send(coalesce(length(wkb), -1)), ''::bytea order by \"OID\") || "
      "coalesce(string_agg(wkb, ''::bytea order by \"OID\"), ''::bytea)");
}

/// The aggregate that packs one bytea column of the group's rows in the value form, in "OID" order
/// (column: a column name of the grouped rows, quoted as needed).
inline QString valuesSql(const QString& column) {
  return QStringLiteral(
             "string_agg(int4send(coalesce(length(%1), -1)), ''::bytea order by \"OID\") || "
             "coalesce(string_agg(%1, ''::bytea order by \"OID\"), ''::bytea)")
      .arg(column);
}

/// Calls value(data, size) for each of rows values in the value form from offset at of packed (size
/// -1 for null, data then empty); false when the bytes do not hold exactly that, or at value's first
/// false.
template <typename Value>
bool eachValue(const QByteArray& packed, qsizetype at, qint64 rows, Value&& value) {
  if (rows < 0 || packed.size() - at < 4 * rows) return false;
  const auto* lengths = reinterpret_cast<const uchar*>(packed.constData() + at);
  at += qsizetype(4 * rows);
  for (qint64 i = 0; i < rows; ++i) {
    const qint32 size = qFromBigEndian<qint32>(lengths + 4 * i);
    if (std::max(size, 0) > packed.size() - at || !value(packed.constData() + at, int(size))) return false;
    at += std::max(size, 0);
  }
  return at == packed.size();
}

/// The number of rows of a block; -1 when it is too short to say.
inline qint64 rowsOf(const QByteArray& block) {
  return block.size() < 4 ? -1 : qFromBigEndian<qint32>(reinterpret_cast<const uchar*>(block.constData()));
}

/// Calls row(oid, wkb, size) for each row of a block (size -1 for a row without figure); false when
/// the block is malformed, or at row's first false.
template <typename Row>
bool eachRow(const QByteArray& block, Row&& row) {
  const qint64 rows = rowsOf(block);
  if (rows < 0 || block.size() < 4 + 8 * rows) return false;
  const auto* oids = reinterpret_cast<const uchar*>(block.constData() + 4);
  qint64 i = 0;
  return eachValue(block, qsizetype(4 + 8 * rows), rows, [&](const char* wkb, int size) {
    const qint64 oid = qFromBigEndian<qint64>(oids + 8 * i++);
    return row(oid, wkb, size);
  });
}

/// Rows that came one at a time (OID and WKB), packed into blocks of the form above.
class Packer {
 public:
  /// Adds a row (size -1 for a row without figure).
  void add(qint64 oid, const char* wkb, int size) {
    const auto at = mOids.size();
    mOids.resize(at + 8);
    qToBigEndian<qint64>(oid, mOids.data() + at);
    mLengths.resize(mLengths.size() + 4);
    qToBigEndian<qint32>(qint32(size), mLengths.data() + mLengths.size() - 4);
    if (size > 0) mValues.append(wkb, size);
    ++mRows;
  }
  qint32 rows() const { return mRows; }
  /// The block of the rows added since the last one, and a new block begun.
  QByteArray take() {
    QByteArray block(4, Qt::Uninitialized);
    qToBigEndian<qint32>(mRows, block.data());
    block.reserve(4 + mOids.size() + mLengths.size() + mValues.size());
    block.append(mOids).append(mLengths).append(mValues);
    mOids.resize(0);
    mLengths.resize(0);
    mValues.resize(0);
    mRows = 0;
    return block;
  }

 private:
  QByteArray mOids;
  QByteArray mLengths;
  QByteArray mValues;
  qint32 mRows = 0;
};

}  // namespace mapengine::PackedRows
