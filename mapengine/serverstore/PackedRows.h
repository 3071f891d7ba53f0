#pragma once
// Rows of a feature table packed by the server into one bytea per block of rows (one range of "OID"s),
// so that the driver makes one round per block instead of one per row, and its unpacking. The copy's
// catch-ups (ServerMirror) and the server's dataset (ServerDataset) read the same form. For the server
// store.
//
// A block, big-endian: the number of rows n (4 bytes), their OIDs (8 bytes each), then n values in
// the value form. The value form: n lengths (4 bytes each, -1 for null), then the values' bytes one
// after another. The blocks hold their rows in "OID" order.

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

}  // namespace mapengine::PackedRows
