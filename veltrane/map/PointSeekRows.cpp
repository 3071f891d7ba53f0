/*
 * Prepares what the attribute view shows for a picked remote figure. tickedFields settles which
 * columns are chosen, attributeRows reads the record by OID and passes each chosen value through
 * shownValue, and cornerList turns the area string into lines of corners. A mining area string is
 * first rewritten into the form the other layers use, so Tran_AreaStr_XY is the one place that
 * writes the lines. Malformed area strings end in an empty text, not in an error.
 */
#include "veltrane/map/PointSeekRows.h"

#include "common/core/db/ColumnInfo.h"
#include "common/core/db/Connection.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

namespace pointseek {

namespace {

/// The register table a remote table mirrors: "ck", "tk" or "yq" and the table's own name.
const db::TableDef* mirroredTable(const QString& table) {
  // Each prefix is two characters long, which the mid(2) below relies on: "ck采矿申请登记" is looked up
  // as "采矿申请登记" among the mining tables.
  static const std::pair<const char*, db::SchemaKind> kPrefixes[] = {
      {"ck", db::SchemaKind::Mining}, {"tk", db::SchemaKind::Exploration}, {"yq", db::SchemaKind::OilGas}};
  for (const auto& [prefix, kind] : kPrefixes) {
    if (!table.startsWith(QLatin1String(prefix))) continue;
    for (const db::TableDef& def : db::schemaTables(kind))
      if (def.name == table.mid(2)) return &def;
  }
  return nullptr;
}

/// The ADO types of the table's columns. A database file keeps no declared types of a table outside
/// the schema, so the columns of a remote table take the types of the register table it mirrors.
std::vector<int> columnTypes(db::Connection& connection, const QString& table) {
  // The result keeps the order of columnInfos, so attributeRows can index it by column ordinal. A
  // column the mirrored table lacks keeps the type reported by the database file.
  const db::TableDef* mirrored = mirroredTable(table);
  std::vector<int> types;
  for (const db::ColumnInfo& info : db::columnInfos(connection, table)) {
    const db::ColumnDef* column = mirrored ? mirrored->column(info.name) : nullptr;
    types.push_back(column ? db::adoTypeOf(column->type) : info.adoType);
  }
  return types;
}

bool isNull(const QVariant& value) {
  return !value.isValid() || value.isNull();
}

/// A cursor over comma-ended tokens.
class Tokens {
 public:
  // Only a reference to the text is kept, so the string must outlive the cursor.
  explicit Tokens(const QString& text) : mText(text) {}
  bool commaLeft() const { return mText.indexOf(QLatin1Char(','), mPosition) >= 0; }
  /// The next token without its comma; nullopt when no comma follows.
  std::optional<QString> next() {
    const int comma = mText.indexOf(QLatin1Char(','), mPosition);
    // The cursor stays where it is when no comma follows, so rest() can still hand out the
    // unfinished last token.
    if (comma < 0) return std::nullopt;
    const QString token = mText.mid(mPosition, comma - mPosition);
    mPosition = comma + 1;
    return token;
  }
  QString rest() const { return mText.mid(mPosition); }

 private:
  const QString& mText;
  qsizetype mPosition = 0;
};

/// Appends the next token trimmed with its comma; false when no comma follows.
bool appendToken(Tokens& tokens, QString& out) {
  // On failure out may already hold earlier tokens; the callers then return an empty text and drop
  // it.
  const std::optional<QString> token = tokens.next();
  if (!token) return false;
  out += token->trimmed() + QLatin1Char(',');
  return true;
}

}  // namespace

qint16 remoteKindOf(const QString& layerName) {
  const QString head = layerName.left(4);
  if (head == QStringLiteral("远程探矿")) return 1;
  if (head == QStringLiteral("远程采矿")) return 2;
  if (head == QStringLiteral("远程油气")) return 3;
  return 0;
}

bool isLongText(int adoType) {
  return adoType == db::ado::LongVarChar || adoType == db::ado::LongVarWChar;
}

QString shownValue(qint16 kind, const QString& field, int adoType, const QVariant& value,
                   const glossary::CodeCaches& caches) {
  const QString text = isNull(value) ? QString() : value.toString();
  const QString decoded = glossary::Code_To_Name(kind, field, text, caches);
  // An empty text ends here with whatever the decoder gave for it, so the conversions below always
  // have text to work on.
  if (!decoded.isEmpty() || text.isEmpty()) return decoded;
  if (db::isDateType(adoType)) {
    const std::optional<QDate> date = vb::cDate(text);
    return date ? vb::format(*date, u"yyyy年m月d日") : QString();
  }
  if (field == QStringLiteral("总面积") || field == QStringLiteral("调查面积")) {
    const std::optional<double> number = vb::cDbl(text);
    return number ? vb::format(*number, u"General Number") + QStringLiteral("平方公里") : QString();
  }
  return text;
}

db::ReadResult<std::vector<AttributeRow>> attributeRows(db::Connection& connection, const QString& table, qint64 oid,
                                                        const std::vector<int>& tickedOrdinals, qint16 kind,
                                                        const glossary::CodeCaches& caches) {
  std::vector<AttributeRow> rows;
  // A missing table is an empty result, not a failure, and is caught before the query could fail
  // on it.
  if (tickedOrdinals.empty() || !connection.tableExists(table)) return rows;
  const auto found =
      connection.query(QStringLiteral("select * from ") + db::quoteName(table) + QStringLiteral(" where OID=?"), {oid});
  if (!found) return found.error();
  if (found.isEmpty()) return rows;
  const db::Record& record = found.at(0);
  const std::vector<int> types = columnTypes(connection, table);
  for (int ordinal : tickedOrdinals) {
    if (ordinal < 0 || ordinal >= record.count()) continue;
    // Type 0 stands in when the type list is shorter than the record, so the lookup never runs
    // past its end.
    const int type = ordinal < int(types.size()) ? types[size_t(ordinal)] : 0;
    const QString name = record.fields().name(ordinal);
    rows.push_back({name, shownValue(kind, name, type, record.value(ordinal), caches), isLongText(type)});
  }
  return rows;
}

QString Tran_AreaStr_XY(const QString& text) {
  if (!text.contains(QLatin1Char(','))) return {};
  // With "1,2,10,20,30,40,5,6,L," the 1 is skipped, 2 announces two points, and the lines are
  // "10,20,", "30,40," and "5,6,"; L is read and dropped.
  Tokens tokens(text);
  tokens.next();  // the number of blocks
  QString out;
  const QString lineEnd = QStringLiteral("\r\n");
  while (tokens.commaLeft()) {
    const double points = vb::roundHalfEven(vb::val(*tokens.next()));
    // A count of 0, which text without a leading number also gives, discards the blocks already
    // listed as well.
    if (points == 0) return {};
    for (int i = 0; i < points; ++i) {
      if (!appendToken(tokens, out) || !appendToken(tokens, out)) return {};
      out += lineEnd;
    }
    if (!appendToken(tokens, out) || !appendToken(tokens, out)) return {};
    // The third block value is normally dropped. Without a closing comma next() fails and leaves
    // the cursor on it, so the remainder is added to the block's line and ends the list.
    if (!tokens.next()) return out + tokens.rest().trimmed() + lineEnd;
    out += lineEnd;
  }
  return out;
}

QString cornerList(qint16 kind, const QString& text) {
  if (kind != 2) return Tran_AreaStr_XY(text);
  // The AreaCoord string in the remote form: the point numbers and the fourth block value left out.
  const QStringList tokens = text.split(QLatin1Char(','));
  // Tokens come from a split here, so the last value counts even without a closing comma, unlike
  // in Tokens.
  qsizetype at = 0;
  auto take = [&]() -> std::optional<QString> {
    if (at >= tokens.size()) return std::nullopt;
    return tokens[at++];
  };
  const std::optional<QString> blocks = take();
  if (!blocks) return {};
  QStringList remote{*blocks};
  // "1,2,1,10,20,2,30,40,5,6,L,N" becomes "1,2,10,20,30,40,5,6,L,": the point numbers 1 and 2 and
  // the fourth block value N are read to advance but not copied.
  for (double b = 0; b < vb::roundHalfEven(vb::val(*blocks)); ++b) {
    const std::optional<QString> count = take();
    if (!count) return {};
    remote << *count;
    for (double p = 0; p < vb::roundHalfEven(vb::val(*count)); ++p) {
      // Declarators in one declaration are initialised from left to right, so the three calls take
      // number, x and y in that order.
      const auto number = take(), x = take(), y = take();
      if (!number || !x || !y) return {};
      remote << *x << *y;
    }
    const auto top = take(), bottom = take(), label = take(), nature = take();
    if (!top || !bottom || !label || !nature) return {};
    remote << *top << *bottom << *label;
  }
  // The added comma closes the last label, so Tran_AreaStr_XY drops it as in every other block
  // instead of appending it to the last line.
  return Tran_AreaStr_XY(remote.join(QLatin1Char(',')) + QLatin1Char(','));
}

std::vector<bool> tickedFields(const QStringList& names, const std::vector<bool>& offered, QString& fieldNames,
                               bool sameLayer) {
  std::vector<bool> ticked(size_t(names.size()), false);
  if (!fieldNames.isEmpty() && sameLayer) {
    // This is a substring test on the joined names, so a remembered "总面积" also ticks a column
    // named "面积".
    for (qsizetype k = 0; k < names.size(); ++k) ticked[size_t(k)] = fieldNames.contains(names[k], Qt::CaseInsensitive);
    return ticked;
  }
  QStringList chosen;
  for (qsizetype k = 0; k < names.size(); ++k) {
    // Columns beyond the end of offered count as not offered.
    ticked[size_t(k)] = size_t(k) < offered.size() && offered[size_t(k)];
    if (ticked[size_t(k)]) chosen << names[k];
  }
  // Stored for the caller's next pick on the same layer. If no default was ticked it stays empty,
  // and that next pick starts from the defaults again.
  fieldNames = chosen.join(QLatin1Char(','));
  return ticked;
}

}  // namespace pointseek
