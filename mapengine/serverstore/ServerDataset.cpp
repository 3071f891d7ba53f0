/*
 * Presents the tables of one PostgreSQL schema as the layers of a GDAL dataset, turning OGR calls
 * into SQL on a shared connection. readLayout() inspects the schema, and open() builds a
 * ServerTable per table from its result, catalogue tables first and layers after them. A table
 * without geometry is queried whole for a read pass, while one with geometry reads packed blocks
 * into a map by id and answers later reads from there. Writes reach the server first and enter
 * that map once the server has taken them. A rollback must empty the map, which would otherwise
 * still show the undone writes.
 */
#include "mapengine/serverstore/ServerDataset.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SqlQuote.h"
#include "mapengine/serverstore/PackedRows.h"
#include "mapengine/serverstore/ServerLibraryFunctions.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "mapengine/serverstore/ServerNames.h"

#include <cpl_error.h>
#include <QMap>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <optional>

namespace mapengine {

namespace {

// open() takes a table for a feature table when it has a column of this name, so the SQL that
// creates such tables must use the same one.
constexpr char kGeometryColumn[] = "geom";

using Column = ServerDataset::Layout::Column;

// Takes type names as information_schema spells them. A type not listed, such as "text", becomes a
// string field, which setFieldText() fills with the server's text unchanged.
OGRFieldType fieldTypeOf(const QString& dataType) {
  if (dataType == QLatin1String("bigint")) return OFTInteger64;
  if (dataType == QLatin1String("integer") || dataType == QLatin1String("smallint")) return OFTInteger;
  if (dataType == QLatin1String("double precision") || dataType == QLatin1String("real") ||
      dataType == QLatin1String("numeric"))
    return OFTReal;
  return OFTString;
}

// The message is passed as an argument of "%s", so a percent sign in the server's text is not read
// as a format.
void reportFailure(const db::DbResult& result) {
  CPLError(CE_Failure, CPLE_AppDefined, "%s", result.message.toUtf8().constData());
}

// An unset field and a null one give the same empty QVariant, so a write does not tell them apart.
QVariant fieldValue(const OGRFeature& feature, int index) {
  if (!feature.IsFieldSetAndNotNull(index)) return {};
  switch (feature.GetFieldDefnRef(index)->GetType()) {
    case OFTInteger:
      return feature.GetFieldAsInteger(index);
    case OFTInteger64:
      return qint64(feature.GetFieldAsInteger64(index));
    case OFTReal:
      return feature.GetFieldAsDouble(index);
    default:
      return QString::fromUtf8(feature.GetFieldAsString(index));
  }
}

// The WKB of a geometry as hex text; a null value for none.
QVariant wkbHex(const OGRGeometry* geometry) {
  // The null keeps the type QString, matching the text parameter of decode(). In SQL decode() and
  // ST_GeomFromWKB() give null for null, so the row ends up with a null geometry.
  if (!geometry) return QVariant(QMetaType(QMetaType::QString));
  // The buffer can stay uninitialized because exportToWkb() fills exactly WkbSize() bytes. A 2D
  // point takes 1 + 4 + 16 = 21 bytes and so becomes 42 hex digits.
  QByteArray wkb(int(geometry->WkbSize()), Qt::Uninitialized);
  geometry->exportToWkb(wkbNDR, reinterpret_cast<unsigned char*>(wkb.data()), wkbVariantIso);
  return QString::fromLatin1(wkb.toHex());
}

// A field's value from its text in the server's output form (size -1: null).
void setFieldText(OGRFeature& feature, int index, const char* data, int size) {
  if (size < 0) {
    feature.SetFieldNull(index);
    return;
  }
  // The copy adds the terminating zero that SetField() and the number parsers need; data itself
  // comes with a size. Size 0 gives an empty string, which is distinct from null.
  const QByteArray text(data, size);
  switch (feature.GetFieldDefnRef(index)->GetType()) {
    case OFTInteger:
      feature.SetField(index, text.toInt());
      break;
    case OFTInteger64:
      feature.SetField(index, GIntBig(text.toLongLong()));
      break;
    case OFTReal:
      feature.SetField(index, text.toDouble());
      break;
    default:
      feature.SetField(index, text.constData());
  }
}

// Rows per block of a feature table's read: one range of as many "OID"s.
constexpr int kBlockRows = 2048;

}  // namespace

// One table of the library: the catalogue's, or a layer's feature table (with geometry).
class ServerTable : public OGRLayer {
 public:
  ServerTable(db::Connection& connection, const QString& schema, const QString& table, const QString& name,
              const QString& fidColumn, bool hasGeometry)
      : mConnection(connection),
        mSchema(schema),
        mTable(ServerNames::qualified(schema, table)),
        mTableName(table),
        mFidColumn(fidColumn.toUtf8()),
        mHasGeometry(hasGeometry),
        mDefn(new OGRFeatureDefn(name.toUtf8().constData())) {
    mDefn->Reference();
    // wkbUnknown lets figures of different geometry types share a layer; wkbNone leaves the
    // definition without a geometry field.
    mDefn->SetGeomType(hasGeometry ? wkbUnknown : wkbNone);
    SetDescription(mDefn->GetName());
  }
  // Release() gives up this object's reference alone. The features in mKept are destroyed after
  // this body and hold references of their own, so the definition lives until the last of them is
  // gone.
  ~ServerTable() override { mDefn->Release(); }

  const QString& tableName() const { return mTableName; }
  // The order of these calls fixes the order of the fields in the SQL and in the results read back
  // by position, so columns are added before the table is read.
  void addColumn(const Column& column) {
    OGRFieldDefn field(column.name.toUtf8().constData(), column.type);
    mDefn->AddFieldDefn(&field);
  }

  OGRFeatureDefn* GetLayerDefn() override { return mDefn; }
  const char* GetFIDColumn() override { return mFidColumn.constData(); }
  int TestCapability(const char* capability) override {
    return EQUAL(capability, OLCRandomRead) || EQUAL(capability, OLCSequentialWrite) ||
           EQUAL(capability, OLCRandomWrite) || EQUAL(capability, OLCDeleteFeature) ||
           EQUAL(capability, OLCCreateField) || EQUAL(capability, OLCTransactions);
  }

  // For a catalogue table the next read queries the server again. For a feature table the kept
  // rows stay and just the pass restarts, with keep() checking the spatial filter anew; OGRLayer
  // calls this when that filter changes.
  void ResetReading() override {
    mRows.reset();
    mNext = 0;
    mReading = false;
  }

  /// Drops the rows kept (another program's commits came in, or a write was rolled back).
  void forget() {
    // The rows, the rectangles and mAll go together: a rectangle left behind would make keep()
    // report rows as present that the map no longer holds. mReading is cleared because mCursor
    // pointed into the map just destroyed.
    mKept.reset();
    mCovered.clear();
    mAll = false;
    mReading = false;
  }

  OGRFeature* GetNextFeature() override {
    if (mHasGeometry) return nextKept();
    // The query runs on the first call of a pass. If it fails, mRows stays null, the caller gets
    // no feature, and the next call tries again.
    if (!mRows) readAll();
    while (mRows && mNext < mRows->rowCount()) {
      OGRFeature* feature = featureOf(mRows->at(mNext++));
      if (!m_poFilterGeom || FilterGeometry(feature->GetGeometryRef())) return feature;
      OGRFeature::DestroyFeature(feature);
    }
    return nullptr;
  }

  OGRFeature* GetFeature(GIntBig fid) override {
    if (mHasGeometry) {
      if (!mKept) mKept.emplace();
      auto found = mKept->find(fid);
      // A miss is final only when the whole table is kept; otherwise the row may just not have
      // been read yet. Inserting it leaves mCursor valid, as std::map iterators survive
      // insertions, so a pass under way can go on.
      if (found == mKept->end() && !mAll) {
        if (!fetch(QStringLiteral(" where %1 = ?").arg(fidName()), {qint64(fid)})) return nullptr;
        found = mKept->find(fid);
      }
      // The caller owns the clone and may change it without touching the kept row.
      return found == mKept->end() ? nullptr : found->second.feature->Clone();
    }
    const db::QueryResult rows =
        mConnection.query(selectSql() + QStringLiteral(" where %1 = ?").arg(fidName()), {qint64(fid)});
    if (!rows) reportFailure(rows.error());
    return rows && !rows.isEmpty() ? featureOf(rows.at(0)) : nullptr;
  }

  OGRErr ICreateFeature(OGRFeature* feature) override {
    QStringList names{fidName()};
    QStringList marks;
    QVariantList values;
    // Without an id, the insert computes one in its own subquery: with 3 and 7 in the table the
    // row gets 8, and in an empty table coalesce() makes it 1. This mark has no placeholder, so
    // nothing is added to values.
    if (feature->GetFID() == OGRNullFID) {
      marks << QStringLiteral("(select coalesce(max(%1), 0) + 1 from %2)").arg(fidName(), mTable);
    } else {
      marks << QStringLiteral("?");
      values << qint64(feature->GetFID());
    }
    appendValues(*feature, names, marks, values);
    // The four-argument arg() substitutes in one pass, so a "%1" inside a column name is not
    // replaced in turn.
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3) returning %4")
                            .arg(mTable, names.join(u','), marks.join(u','), fidName());
    const db::ScalarResult id = mConnection.scalar(sql, values);
    if (!id.ok()) {
      reportFailure(id.error());
      return OGRERR_FAILURE;
    }
    // The id must be set before noteWritten(), which files the row under the feature's id; a new
    // row would otherwise be kept under OGRNullFID.
    feature->SetFID(id.value().toLongLong());
    noteWritten(*feature);
    return OGRERR_NONE;
  }

  OGRErr ISetFeature(OGRFeature* feature) override {
    QStringList names;
    QStringList marks;
    QVariantList values;
    appendValues(*feature, names, marks, values);
    QStringList sets;
    for (int i = 0; i < names.size(); ++i) sets << names[i] + QLatin1Char('=') + marks[i];
    // The id goes last because its placeholder stands in the where clause, after those of the set
    // list.
    values << qint64(feature->GetFID());
    const db::DbResult r = mConnection.execute(
        QStringLiteral("update %1 set %2 where %3 = ?").arg(mTable, sets.join(u','), fidName()), values);
    if (!r) {
      reportFailure(r);
      return OGRERR_FAILURE;
    }
    // With no row updated, the feature must not reach noteWritten(), or the map would show a row
    // the table lacks.
    if (r.rowsAffected == 0) return OGRERR_NON_EXISTING_FEATURE;
    noteWritten(*feature);
    return OGRERR_NONE;
  }

  OGRErr DeleteFeature(GIntBig fid) override {
    const db::DbResult r =
        mConnection.execute(QStringLiteral("delete from %1 where %2 = ?").arg(mTable, fidName()), {qint64(fid)});
    if (!r) {
      reportFailure(r);
      return OGRERR_FAILURE;
    }
    // Erasing may remove the very row mCursor stands on, so the pass ends here and the next
    // GetNextFeature() starts from the lowest id.
    if (mKept) mKept->erase(fid);
    mReading = false;
    return r.rowsAffected == 0 ? OGRERR_NON_EXISTING_FEATURE : OGRERR_NONE;
  }

  OGRErr CreateField(OGRFieldDefn* field, int) override {
    // Through the library's function: its users have no right on the table's structure.
    const db::DbResult r =
        ServerLibrary::addColumn(mConnection, mSchema, mTableName, QString::fromUtf8(field->GetNameRef()),
                                 ServerNames::columnType(field->GetType()));
    if (!r) {
      reportFailure(r);
      return OGRERR_FAILURE;
    }
    mDefn->AddFieldDefn(field);
    forget();
    return OGRERR_NONE;
  }

 private:
  // A feature table keeps the rows it read (with their boxes) until forget(): what a program reads
  // between its writes is what it last saw, and its own writes go into what it keeps.
  struct KeptRow {
    // Stored so that a filtered pass need not compute envelopes again. For a row without geometry
    // it holds no usable rectangle, so nextKept() checks the geometry first.
    OGREnvelope box;
    OgrFeaturePtr feature;
  };

  // Reads rows (those of a condition) into what the table keeps, in blocks of one range of "OID"s
  // each (PackedRows.h: binary WKB, each field's values as text); false when the server refuses.
  bool fetch(const QString& where, const QVariantList& values) {
    // On failure, rows from earlier blocks may already be in the map. That does no harm, since
    // keep() then records neither mAll nor a rectangle, and the next read fetches them again.
    if (!mKept) mKept.emplace();
    // Set by the callback, this tells a malformed block from a refusal by the server, which
    // arrives with its own message in read.
    bool whole = true;
    const db::DbResult read =
        mConnection.forEachRow(blockSelectSql() + where + blockGroupSql(), values,
                               [&](const db::Record& record) { return (whole = keepBlock(record)); });
    if (!read.ok || !whole) {
      reportFailure(read.ok ? db::DbResult::failure(QStringLiteral("服务器返回的图形数据不完整")) : read);
      return false;
    }
    return true;
  }

  // The rows of one block into what the table keeps; false when the block is malformed.
  bool keepBlock(const db::Record& record) {
    // Column 0 carries the ids and figures, and column n + 1 the values of field n, as
    // blockSelectSql() lays them out. The features are made from column 0 first and then filled
    // field by field, matched by position.
    const QByteArray block = ServerNames::bytesOf(record.value(0));
    std::vector<OgrFeaturePtr> features;
    // A negative count would turn into an enormous size_t, hence the lower bound of 0.
    features.reserve(size_t(std::max<qint64>(PackedRows::rowsOf(block), 0)));
    const bool rows = PackedRows::eachRow(block, [&](qint64 oid, const char* wkb, int size) {
      OgrFeaturePtr feature(new OGRFeature(mDefn));
      feature->SetFID(oid);
      OGRGeometry* geometry = nullptr;
      // Size 0 or less means no figure: the feature is kept with a null geometry. WKB that cannot
      // be parsed rejects the whole block.
      if (size > 0 && OGRGeometryFactory::createFromWkb(wkb, nullptr, &geometry, size) != OGRERR_NONE) return false;
      feature->SetGeometryDirectly(geometry);
      features.push_back(std::move(feature));
      return true;
    });
    if (!rows) return false;
    for (int field = 0; field < mDefn->GetFieldCount(); ++field) {
      size_t i = 0;
      const QByteArray values = ServerNames::bytesOf(record.value(field + 1));
      if (!PackedRows::eachValue(values, 0, qint64(features.size()), [&](const char* data, int size) {
            setFieldText(*features[i++], field, data, size);
            return true;
          }))
        return false;
    }
    // Rows enter the map once the whole block has parsed, so a malformed one leaves no half-filled
    // features there.
    for (OgrFeaturePtr& feature : features) keepRow(std::move(feature));
    return true;
  }

  // Makes sure the rows a read needs are kept: all of them, or those whose box meets the filter's
  // (read through the GiST index unless a rectangle read before holds the filter's).
  bool keep() {
    if (mAll) return true;
    if (!m_poFilterGeom) return (mAll = fetch({}, {}));
    // One earlier rectangle must hold the whole filter; several that cover it together do not
    // count. After reading (0,0)-(100,100), a filter of (20,20)-(30,30) is answered from memory,
    // while (90,90)-(110,110) goes to the server in full.
    const OGREnvelope& want = m_sFilterEnvelope;
    for (const OGREnvelope& covered : mCovered)
      if (covered.Contains(want)) return true;
    if (!fetch(QStringLiteral(" where %1 && ST_MakeEnvelope(?, ?, ?, ?)").arg(QLatin1String(kGeometryColumn)),
               {want.MinX, want.MinY, want.MaxX, want.MaxY}))
      return false;
    // Recorded after the read succeeded, because a listed rectangle is never queried again until
    // forget().
    mCovered.push_back(want);
    return true;
  }

  void keepRow(OgrFeaturePtr feature) {
    KeptRow kept;
    if (const OGRGeometry* geometry = feature->GetGeometryRef()) geometry->getEnvelope(&kept.box);
    // The id is taken before the move, which leaves feature empty. A row already kept under that
    // id is replaced.
    const GIntBig fid = feature->GetFID();
    kept.feature = std::move(feature);
    (*mKept)[fid] = std::move(kept);
  }

  // Ends the pass under way, so the next read starts from the beginning. The map gets its own
  // clone, as the feature belongs to the caller; if nothing has been read yet, no map is created
  // for it.
  void noteWritten(const OGRFeature& feature) {
    mReading = false;
    if (mKept) keepRow(OgrFeaturePtr(feature.Clone()));
  }

  // The next kept feature that meets the spatial filter, in OID order.
  OGRFeature* nextKept() {
    // keep() runs once at the start of a pass; later calls just move the cursor through the map.
    if (!mReading) {
      if (!keep()) return nullptr;
      mCursor = mKept->begin();
      mReading = true;
    }
    // As the file's R-tree: a figure whose box meets the filter's.
    while (mCursor != mKept->end()) {
      const KeptRow& row = (mCursor++)->second;
      // Boxes alone are compared. A line from (0,0) to (10,10) is returned for the filter
      // (8,0)-(10,2), though it does not touch it. With a filter set, rows without geometry are
      // passed over.
      if (!m_poFilterGeom || (row.feature->GetGeometryRef() && row.box.Intersects(m_sFilterEnvelope)))
        return row.feature->Clone();
    }
    return nullptr;
  }

  QString fidName() const { return db::quoteName(QString::fromUtf8(mFidColumn)); }

  // The id comes first and the fields follow in definition order, which featureOf() relies on.
  QString selectSql() const {
    QStringList columns{fidName()};
    for (int i = 0; i < mDefn->GetFieldCount(); ++i)
      columns << db::quoteName(QString::fromUtf8(mDefn->GetFieldDefn(i)->GetNameRef()));
    return QStringLiteral("select %1 from %2").arg(columns.join(u','), mTable);
  }

  // A feature table's rows packed in blocks: the block of "OID"s and figures, then one column per
  // field (its values as text); the condition and blockGroupSql() follow.
  QString blockSelectSql() const {
    // The inner select is left open so that the caller's condition lands inside it, on the table's
    // own columns; blockGroupSql() closes the parenthesis. The aliases f0, f1 and so on spare the
    // outer select the quoting of field names.
    QStringList packed{PackedRows::blockSql()};
    QStringList columns{QStringLiteral("\"OID\""),
                        QStringLiteral("ST_AsBinary(%1) as wkb").arg(QLatin1String(kGeometryColumn))};
    for (int i = 0; i < mDefn->GetFieldCount(); ++i) {
      const QString name = QStringLiteral("f%1").arg(i);
      packed << PackedRows::valuesSql(name);
      // Converting to UTF-8 bytes makes the result independent of the database's encoding. A null
      // stays null through both functions.
      columns << QStringLiteral("convert_to(cast(%1 as text), 'UTF8') as %2")
                     .arg(db::quoteName(QString::fromUtf8(mDefn->GetFieldDefn(i)->GetNameRef())), name);
    }
    return QStringLiteral("select %1 from (select %2 from %3").arg(packed.join(u','), columns.join(u','), mTable);
  }
  static QString blockGroupSql() {
    // Integer division puts ids 0 to 2047 in block 0, 2048 to 4095 in block 1, and id 5000 in
    // block 2. Gaps in the ids make blocks smaller, and a range without rows yields no block.
    return QStringLiteral(") as rows group by \"OID\" / %1 order by \"OID\" / %1").arg(kBlockRows);
  }

  // Every row of a catalogue table.
  void readAll() {
    db::QueryResult rows = mConnection.query(selectSql() + QStringLiteral(" order by %1").arg(fidName()));
    if (!rows) {
      reportFailure(rows.error());
      return;
    }
    mRows = std::make_unique<db::QueryResult>(std::move(rows));
  }

  OGRFeature* featureOf(const db::Record& row) const {
    auto* feature = new OGRFeature(mDefn);
    feature->SetFID(row.value(0).toLongLong());
    int column = 1;
    for (int i = 0; i < mDefn->GetFieldCount(); ++i) {
      const QVariant value = row.value(column++);
      const QByteArray text = value.toString().toUtf8();
      // A null value also converts to empty text, so null is passed on as size -1 to keep it apart
      // from an empty string.
      setFieldText(*feature, i, text.constData(), value.isNull() ? -1 : int(text.size()));
    }
    return feature;
  }

  // The lists gain entries in step: ISetFeature() pairs names with marks by index, and the values
  // must follow the order of the placeholders. The geometry travels as the hex text wkbHex()
  // makes, hence the decode() in its mark.
  void appendValues(const OGRFeature& feature, QStringList& names, QStringList& marks, QVariantList& values) const {
    if (mHasGeometry) {
      names << QLatin1String(kGeometryColumn);
      marks << QStringLiteral("ST_GeomFromWKB(decode(?, 'hex'))");
      values << wkbHex(feature.GetGeometryRef());
    }
    for (int i = 0; i < mDefn->GetFieldCount(); ++i) {
      names << db::quoteName(QString::fromUtf8(mDefn->GetFieldDefn(i)->GetNameRef()));
      marks << QStringLiteral("?");
      values << fieldValue(feature, i);
    }
  }

  // Held by reference, so the connection must outlive the table.
  db::Connection& mConnection;
  QString mSchema;
  QString mTable;      // qualified
  QString mTableName;  // unqualified
  QByteArray mFidColumn;
  bool mHasGeometry;
  OGRFeatureDefn* mDefn;
  std::unique_ptr<db::QueryResult> mRows;
  int mNext = 0;
  // Ordered by id, which gives feature passes their order. No value means nothing has been read
  // since the last forget(), unlike an empty map.
  std::optional<std::map<GIntBig, KeptRow>> mKept;
  // Meaningful only while mReading is true.
  std::map<GIntBig, KeptRow>::const_iterator mCursor;
  std::vector<OGREnvelope> mCovered;  // rectangles whose rows are all kept
  bool mAll = false;                  // every row is kept
  bool mReading = false;
};

// --- ServerDataset ---

ServerDataset::ServerDataset(db::Connection& connection, const QString& schema)
    : mConnection(connection), mSchema(schema) {}

// Defined here because the header merely declares ServerTable, and destroying the unique_ptrs
// needs the complete type.
ServerDataset::~ServerDataset() = default;

db::ReadResult<ServerDataset::Layout> ServerDataset::readLayout(db::Connection& connection, const QString& schema) {
  // The ordinal order matters: open() takes a table's first column as its id.
  const db::QueryResult columns =
      connection.query(QStringLiteral("select table_name, column_name, data_type from information_schema.columns "
                                      "where table_schema = ? order by table_name, ordinal_position"),
                       {schema});
  if (!columns) return columns.error();
  Layout layout;
  // information_schema reports types added by an extension, such as PostGIS geometry, as
  // "USER-DEFINED".
  for (const db::Record& row : columns)
    layout.tables[row.text(0)].push_back(
        {row.text(1), row.text(2) == QLatin1String("USER-DEFINED") ? OFTBinary : fieldTypeOf(row.text(2))});
  // A missing catalogue table is not an error: the caller gets an empty layout whose holdsLibrary
  // is false.
  for (const QString& table : ServerNames::catalogueTables())
    if (!layout.tables.contains(table)) return Layout();
  const db::QueryResult layers = connection.query(
      QStringLiteral("select name from %1 order by id").arg(ServerNames::qualified(schema, "mapengine_layers")));
  if (!layers) return layers.error();
  for (const db::Record& row : layers) {
    // value() gives an empty list for an unknown table, so a layer that is listed without its
    // table is caught here.
    if (layout.tables.value(ServerNames::featureTable(row.text(0))).empty())
      return db::DbResult::failure(QStringLiteral("图层 %1 的图形表缺失").arg(row.text(0)));
    layout.layers << row.text(0);
  }
  layout.holdsLibrary = true;
  return layout;
}

std::unique_ptr<ServerDataset> ServerDataset::open(db::Connection& connection, const QString& schema,
                                                   const Layout& layout) {
  std::unique_ptr<ServerDataset> dataset(new ServerDataset(connection, schema));
  auto add = [&](const QString& table, const QString& name) {
    const std::vector<Column> spec = layout.tables.value(table);
    if (spec.empty()) return;
    const bool geometry =
        std::any_of(spec.begin(), spec.end(), [](const Column& c) { return c.name == QLatin1String(kGeometryColumn); });
    auto serverTable = std::make_unique<ServerTable>(connection, schema, table, name, spec.front().name, geometry);
    // Starts at 1 because the first column is already the id. The geometry lives in the feature
    // itself and the stamp column is not shown to callers, so neither becomes a field.
    for (size_t i = 1; i < spec.size(); ++i)
      if (spec[i].name != QLatin1String(kGeometryColumn) && spec[i].name != ServerMirror::stampColumn())
        serverTable->addColumn(spec[i]);
    dataset->mTables.push_back(std::move(serverTable));
  };
  for (const QString& table : ServerNames::catalogueTables()) add(table, table);
  for (const QString& layer : layout.layers) add(ServerNames::featureTable(layer), layer);
  return dataset;
}

int ServerDataset::GetLayerCount() {
  return int(mTables.size());
}

OGRLayer* ServerDataset::GetLayer(int index) {
  return index >= 0 && index < int(mTables.size()) ? mTables[size_t(index)].get() : nullptr;
}

OGRErr ServerDataset::DeleteLayer(int index) {
  if (index < 0 || index >= int(mTables.size())) return OGRERR_FAILURE;
  // The layer's table goes with its rows in the catalogue (those this write removed already, or not).
  const db::DbResult r = ServerLibrary::dropLayer(mConnection, mSchema, mTables[size_t(index)]->tableName());
  if (!r) {
    reportFailure(r);
    return OGRERR_FAILURE;
  }
  // Erased after the server dropped the table. This destroys the layer object, so pointers from
  // GetLayer() to it become invalid and the layers behind it move down by one index.
  mTables.erase(mTables.begin() + index);
  return OGRERR_NONE;
}

int ServerDataset::TestCapability(const char* capability) {
  return EQUAL(capability, ODsCCreateLayer) || EQUAL(capability, ODsCDeleteLayer) ||
         EQUAL(capability, ODsCTransactions);
}

// The spatial reference, geometry type and options are ignored. The returned layer has no fields
// yet and stays owned by the dataset.
OGRLayer* ServerDataset::ICreateLayer(const char* name, OGRSpatialReference*, OGRwkbGeometryType, char**) {
  const QString layerName = QString::fromUtf8(name);
  const QString table = ServerNames::featureTable(layerName);
  // The library's function makes the table (with its index and stamps), owned by the schema's owner.
  const db::DbResult r = ServerLibrary::makeLayerTable(mConnection, mSchema, table);
  if (!r) {
    reportFailure(r);
    return nullptr;
  }
  mTables.push_back(std::make_unique<ServerTable>(mConnection, mSchema, table, layerName, QStringLiteral("OID"), true));
  return mTables.back().get();
}

OGRErr ServerDataset::StartTransaction(int) {
  const db::DbResult r = mConnection.beginTransaction();
  if (r) return OGRERR_NONE;
  reportFailure(r);
  return OGRERR_FAILURE;
}

OGRErr ServerDataset::CommitTransaction() {
  // The kept rows stay, since they already include the writes being committed.
  const db::DbResult r = mConnection.commit();
  if (r) return OGRERR_NONE;
  reportFailure(r);
  return OGRERR_FAILURE;
}

void ServerDataset::forgetReads() {
  for (const auto& table : mTables) table->forget();
}

OGRErr ServerDataset::RollbackTransaction() {
  // Done before the rollback and whatever its outcome, so writes that may have been undone are not
  // served from memory.
  forgetReads();
  const db::DbResult r = mConnection.rollback();
  if (r) return OGRERR_NONE;
  reportFailure(r);
  return OGRERR_FAILURE;
}

}  // namespace mapengine
