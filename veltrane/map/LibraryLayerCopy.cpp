/*
 * Copies layers with their attribute rows from a second map library into the open one. open makes
 * the source library and its attribute database readable, and importLayer then copies one layer
 * per call. The entity copy fills a mapping from old to new OIDs, which copyTable uses to renumber
 * the rows as it writes them. Entities, tables, rows and bindings of a layer share one unit of
 * work, whose commit decides the result.
 */
#include "veltrane/map/LibraryLayerCopy.h"

#include "mapengine/AttributeDatabase.h"
#include "mapengine/UnitOfWork.h"

#include <QSet>

namespace mapwindow {

namespace {

const QString kOid = QStringLiteral("OID");
const QString kTemplateColumn = QStringLiteral("TMPLT_");

QString quoted(const QString& name) {
  return mapengine::AttributeDatabase::quoteIdentifier(name);
}

// Names the open library's layer template for a kind of entity; another kind gives an empty name.
QString layerTemplateName(mapengine::EntityType kind) {
  switch (kind) {
    case mapengine::EntityType::Area:
      return QStringLiteral("Tp_Polymap");
    case mapengine::EntityType::Line:
      return QStringLiteral("Tp_Linemap");
    case mapengine::EntityType::Point:
      return QStringLiteral("Tp_Nodemap");
    default:
      return {};
  }
}

}  // namespace

// One table to copy, as importLayer sets it up for copyTable. The mapping is only pointed to, so
// it must outlive the call and be filled by the entity copy beforehand.
struct LibraryLayerCopy::TableCopy {
  QString source;
  QString target;
  bool create = true;           // a new table (else rows appended to an existing one)
  bool templateColumn = false;  // the target carries TMPLT_ (added when the source lacks it)
  qint64 entityTemplate = 0;    // given to the entities of every row of the target
  const mapengine::OidMapping* mapping = nullptr;
};

bool LibraryLayerCopy::open(const QString& libraryPath) {
  // Lets a caller open another library without calling close first.
  close();
  if (mSource.open(libraryPath, mapengine::MapLibrary::OpenMode::ReadOnly) != mapengine::MapError::None) return false;
  mSourceAttributes.openFile(mSource.attributeDatabasePath());  // only read
  return true;
}

void LibraryLayerCopy::close() {
  mSourceAttributes.close();
  mSource.close();
}

QStringList LibraryLayerCopy::layerNames() const {
  QStringList names;
  for (int i = 0; i < mSource.layerCount(); ++i) names << mSource.layerAt(i).name();
  return names;
}

// If "Roads" and "Roads1" are taken, the result is "Roads2". The search has no upper bound, so
// `taken` must turn false for some number.
QString LibraryLayerCopy::helpFormTableName_AnyLen(const QString& prefix,
                                                   const std::function<bool(const QString&)>& taken) {
  if (prefix.isEmpty()) return {};
  if (!taken(prefix)) return prefix;
  for (int k = 1;; ++k)
    if (const QString name = prefix + QString::number(k); !taken(name)) return name;
}

// Example with "Boundary" taken: a digit would make 9 characters, so the base shrinks to
// "Boundar", tried alone and then with 1 to 9; after that comes "Bounda" with 1 to 99.
QString LibraryLayerCopy::helpFormTableName_8Len(const QString& prefix,
                                                 const std::function<bool(const QString&)>& taken) {
  for (QString base = prefix.left(8); !base.isEmpty(); base.chop(1)) {
    if (!taken(base)) return base;
    for (int k = 1; base.size() + QString::number(k).size() <= 8; ++k)
      if (const QString name = base + QString::number(k); !taken(name)) return name;
  }
  return {};
}

// Lists the source columns, makes the target when asked, writes the rows under their new OIDs and
// last gives the entities their template. False means the layer must not be completed; the caller
// stops there.
bool LibraryLayerCopy::copyTable(mapengine::UnitOfWork& unit, const TableCopy& copy) {
  struct Column {
    QString name;
    QString type;
  };
  std::vector<Column> columns;
  const db::DbResult listed = mSourceAttributes.forEachRow(
      QStringLiteral("pragma table_info(%1)").arg(quoted(copy.source)), [&](const db::Record& row) {
        columns.push_back({row.text(QStringLiteral("name")), row.text(QStringLiteral("type"))});
        return true;
      });
  QStringList names;
  for (const Column& c : columns) names << c.name;
  const qsizetype oidColumn = names.indexOf(kOid);
  if (!listed || oidColumn < 0) {
    unit.fail(QStringLiteral("图层属性表%1不可读或没有OID字段").arg(copy.source));
    return false;
  }
  const bool addTemplate = copy.templateColumn && !names.contains(kTemplateColumn);
  // Position of TMPLT_ in the row to be written. With five source columns and none of that name it
  // is 5, the slot filled by the empty value appended to each row below; it is -1 when the target
  // has no such column.
  const qsizetype templateColumn = addTemplate ? names.size() : names.indexOf(kTemplateColumn);
  if (copy.create) {
    // The other library's declared types, as this library's store takes them.
    std::vector<mapengine::AttributeField> fields;
    for (const Column& c : columns) fields.push_back(mapengine::AttributeField::declared(c.name, c.type));
    if (addTemplate) fields.push_back({kTemplateColumn, mapengine::AttributeType::VarChar, 50});
    // The index on OID is made before the rows go in, so it covers each insert.
    if (!unit.makeTable(copy.target, fields) ||
        !unit.makeIndex(QStringLiteral("SYS_OID_") + copy.target, copy.target, kOid, true))
      return false;
  }
  // Values are matched to these names by position, so the order must stay that of the source
  // columns, with TMPLT_ last when it is added.
  QStringList insertColumns = names;
  if (addTemplate) insertColumns << kTemplateColumn;
  // Each copied row takes its new OID as it is written, so no other row of the table is touched.
  bool written = true;
  const db::DbResult read = mSourceAttributes.forEachRow(
      QStringLiteral("select * from %1").arg(quoted(copy.source)), [&](const db::Record& row) {
        QVariantList values;
        for (int i = 0; i < names.size(); ++i) values << row.value(i);
        if (addTemplate) values << QVariant();
        const QVariant old = values.at(oidColumn);
        if (!old.isNull()) {
          // A result of 0 means the mapping has no copied entity for this OID; the row's values
          // then stay as read.
          if (const qint64 moved = copy.mapping->find(old.toLongLong()); moved != 0) {
            values[oidColumn] = moved;
            // The entity is looked up by its old OID because mSource knows only that one. The name
            // stored in TMPLT_ is therefore that of the source library's template.
            const mapengine::MapEntity entity = mSource.entity(old.toLongLong());
            const mapengine::MapTemplate tmpl = mSource.templateById(entity.templateId());
            if (templateColumn >= 0 && copy.templateColumn && tmpl.isValid()) values[templateColumn] = tmpl.name;
          }
        }
        // Returning false ends the reading at the first row that cannot be written. `written`
        // keeps that apart from a failure to read, which is reported through `read`.
        written = unit.insertRow(copy.target, insertColumns, values);
        return written;
      });
  if (!read) unit.fail(read.message);
  if (!read || !written) return false;
  // Read back through the unit, so the rows just written are included before the commit. When rows
  // were appended, the entities of the earlier rows are given the template as well.
  const std::optional<QList<QStringList>> oids = unit.rows({copy.target, {kOid}});
  if (!oids) return false;
  for (const QStringList& oid : *oids)
    if (!oid.value(0).isNull()) mContext.library->setEntityTemplate(oid.value(0).toLongLong(), copy.entityTemplate);
  return true;
}

LibraryLayerCopy::Result LibraryLayerCopy::importLayer(const QString& name) {
  mapengine::MapLibrary& library = *mContext.library;
  const mapengine::MapLayer source = mSource.layer(name);
  if (!source.isValid()) return {Status::NotCopied, {}};
  mapengine::UnitOfWork unit(library, nullptr, {}, QStringLiteral("转入图层") + name);
  mapengine::OidMapping mapping;
  // The copy runs inside the unit, so returning on 0 leaves it uncommitted.
  const qint64 newId = library.copyLayerFrom(mSource, source.id(), name, &mapping).value();
  if (newId == 0) return {Status::NotCopied, {}};
  mapengine::MapLayer layer = library.layerById(newId);
  QSet<QString> tables;
  if (const std::optional<QStringList> existing = unit.tables())
    for (const QString& table : *existing) tables << table.toLower();
  // Table names compare without regard to case, as the attribute database does.
  const auto taken = [&tables](const QString& table) { return tables.contains(table.toLower()); };
  // The open library keeps its attribute database in a file: the rule without length limit.
  const auto newTable = [&] {
    const QString table = helpFormTableName_AnyLen(name, taken);
    // Recorded at once, so that the next call gives another name: a layer "Roads" with two new
    // tables gets "Roads" and then "Roads1".
    tables << table.toLower();
    return table;
  };
  const mapengine::MapTemplate layerTemplate =
      source.templateId() == 0 ? mapengine::MapTemplate() : library.templateByName(layerTemplateName(source.kind()));
  layer.setTemplateId(layerTemplate.id);
  // A layer without a template has at most one table to copy, bound under the empty template name
  // and without TMPLT_.
  if (source.templateId() == 0) {
    TableCopy copy{source.attributeTable(), newTable(), true, false, 0, &mapping};
    if (!copy.source.isEmpty() && copyTable(unit, copy)) layer.bindAttributeTable({}, copy.target, kOid);
  } else {
    // Kept across the loop: a component whose spaType has no counterpart in the layer template
    // takes the entity template found for an earlier component.
    qint64 entityTemplate = 0;
    for (const QString& templateName : source.componentTemplateNames()) {
      const mapengine::MapTemplate sourceTemplate = mSource.templateByName(templateName);
      const QString sourceTable = source.attributeTable(templateName);
      if (sourceTemplate.father != 0 || sourceTable.isEmpty()) continue;
      if (const qint64 id = layerTemplate.entityTemplate(sourceTemplate.spaType); id != 0) entityTemplate = id;
      const mapengine::MapTemplate target = library.templateById(entityTemplate);
      if (!target.isValid()) continue;
      const QString bound = layer.attributeTable(target.name);
      // Appends only when the target template already has a bound table that exists. Two source
      // components that lead to the same target template thus share a table: the first creates and
      // binds it, the second adds its rows.
      TableCopy copy{sourceTable, bound, bound.isEmpty() || !taken(bound), true, entityTemplate, &mapping};
      if (copy.create) copy.target = newTable();
      if (!copyTable(unit, copy)) break;
      if (copy.create) layer.bindAttributeTable(target.name, copy.target, kOid);
    }
  }
  const mapengine::WorkOutcome outcome = unit.commit();
  return outcome.ok() ? Result{Status::Copied, {}} : Result{Status::Failed, outcome.failure};
}

}  // namespace mapwindow
