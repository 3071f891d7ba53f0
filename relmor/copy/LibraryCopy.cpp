#include "relmor/copy/LibraryCopy.h"

#include "common/core/upgrade/WorkFile.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/UnitOfWork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace relmor {

namespace {

using mapengine::MapError;
using mapengine::MapLibrary;

// Attribute rows written by one prepared insert.
constexpr size_t kRowsPerInsert = 2000;

QString failed(const QString& what, const QString& name, const QString& detail = {}) {
  QString text = QStringLiteral("%1[%2]复制失败! ").arg(what, name);
  if (!detail.isEmpty()) text += detail;
  return text.trimmed();
}

QString differs(const QString& what, const QString& name, qint64 source, qint64 target) {
  return QStringLiteral("%1[%2]的%3不一致(源图库 %4, 目标图库 %5)! 复制作废。")
      .arg(what, name, what == QStringLiteral("图层") ? QStringLiteral("图元数") : QStringLiteral("记录数"))
      .arg(source)
      .arg(target);
}

/// The attribute tables of a library: the library's own tables, which a library in a database keeps
/// beside them under the prefix no layer may take ("mapengine_"), left out.
db::ReadResult<QStringList> attributeTablesOf(MapLibrary& library) {
  const db::ReadResult<QStringList> read = library.attributeTables();
  if (!read.ok()) return read.error();
  QStringList names = *read;
  names.removeIf(
      [](const QString& table) { return table.startsWith(QLatin1String("mapengine_"), Qt::CaseInsensitive); });
  return names;
}

db::ReadResult<qint64> rowCount(MapLibrary& library, const QString& table) {
  mapengine::AttributeQuery query{table};
  query.countOnly = true;
  qint64 count = 0;
  const db::DbResult read =
      library.eachAttributeRow(query, [&](const QStringList& row) { count = row.value(0).toLongLong(); });
  if (!read) return read;
  return count;
}

/// A value as a column of that declared type takes it (a server converts no bound value): a number
/// for a column of numbers, a text for one of texts; as it stands where it does not convert (the
/// store then refuses it).
QVariant valueFor(const QString& text, const QString& type) {
  if (text.isNull()) return {};
  const QVariant value(text);
  const QString t = type.toLower();
  bool ok = false;
  if (t.contains(QLatin1String("int"))) {
    if (const qlonglong number = text.toLongLong(&ok); ok) return number;
    const double real = text.toDouble(&ok);
    return ok ? QVariant(QVariant(real).toLongLong()) : value;
  }
  if (t.contains(QLatin1String("double")) || t.contains(QLatin1String("real")) ||
      t.contains(QLatin1String("numeric"))) {
    const double number = text.toDouble(&ok);
    return ok ? QVariant(number) : value;
  }
  return value;
}

/// The layer names a table is bound to, with the key field of each binding, over every layer.
struct TableBinding {
  QString keyField;
  QList<qint64> sourceLayers;
};

}  // namespace

QString LibraryCopy::workPath(const QString& target) {
  const QFileInfo info(target);
  return info.dir().filePath(QStringLiteral("%1~copy%2.%3")
                                 .arg(info.completeBaseName())
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(info.suffix().isEmpty() ? QStringLiteral("gpkg") : info.suffix()));
}

QString LibraryCopy::workFileRun(const QString& target, const QString& fileName) {
  const QFileInfo info(target);
  const QString suffix = info.suffix().isEmpty() ? QStringLiteral("gpkg") : info.suffix();
  const QRegularExpression runFile(
      QStringLiteral("^(%1~copy\\d+)\\.(?:%2|MDB)(?:-journal|-wal|-shm|\\.lock(?:\\.rmlock)*)?$")
          .arg(QRegularExpression::escape(info.completeBaseName()), QRegularExpression::escape(suffix)),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = runFile.match(fileName);
  return match.hasMatch() ? match.captured(1) + u'.' + suffix : QString();
}

void LibraryCopy::tell(const QString& line) const {
  if (mProgress) mProgress(line);
}

struct LibraryCopy::Run {
  Run(const LibraryCopy& owner, const LibraryEnd& source, const LibraryEnd& target)
      : owner(owner), source(source), target(target), throughWorkFile(MapLibrary::madeThroughWorkFile(target.where)) {
    built = target;
    if (throughWorkFile) built.where.text = workPath(target.where.text);
  }

  const LibraryCopy& owner;
  const LibraryEnd& source;
  const LibraryEnd& target;
  const bool throughWorkFile;  // the target is made under a work name and put in place last
  LibraryEnd built;            // where the target is made: the work name, or the target itself
  bool made = false;
  bool intoEmpty = false;  // the target is an empty library there, filled in place
  MapLibrary from;
  MapLibrary to;
  QHash<qint64, qint64> layerIds;             // source layer id → target layer id
  QHash<qint64, mapengine::OidMapping> oids;  // source layer id → old OID → new OID
  QHash<qint64, qint64> templateIds;          // source template id → target template id
  Totals totals;

  bool fault(Step step) const { return owner.mFault && owner.mFault(step); }

  QString checkTarget();
  QString openSource();
  QString makeTarget();
  QString copyLibrary();
  QString copyTemplates();
  QString copyLayer(mapengine::MapLayer& layer);
  QString copyEntityTemplates(mapengine::MapLayer& layer, const mapengine::OidMapping& mapping);
  QString copyMaps();
  QString copyTables();
  QString copyTable(mapengine::UnitOfWork& unit, const QString& table, const QHash<QString, TableBinding>& bindings);
  QString check();
  QString finish();
  void removeTarget();

  /// True when a library file or its attribute database lies where end names (a work file's target).
  static bool filesAt(const LibraryEnd& end);
  static QString contentsOf(MapLibrary& library);
};

bool LibraryCopy::Run::filesAt(const LibraryEnd& end) {
  return QFileInfo::exists(end.where.text) || QFileInfo::exists(MapLibrary::attributeDatabasePathFor(end.where.text));
}

// What a library holds beyond an empty one's contents, in the clerk's words ("" for nothing):
// figures, or rows of an attribute table.
QString LibraryCopy::Run::contentsOf(MapLibrary& library) {
  for (int i = 0; i < library.layerCount(); ++i)
    if (const mapengine::MapLayer layer = library.layerAt(i); layer.allEntityCount() > 0)
      return QStringLiteral("图层[%1]已有图元").arg(layer.name());
  const auto names = attributeTablesOf(library);
  if (!names.ok()) return QStringLiteral("无法读取");
  for (const QString& table : *names) {
    const auto rows = rowCount(library, table);
    if (!rows.ok()) return QStringLiteral("无法读取");
    if (*rows > 0) return QStringLiteral("属性表[%1]已有记录").arg(table);
  }
  return {};
}

QString LibraryCopy::Run::checkTarget() {
  if (!mapengine::LibraryLocation::parse(target.where.text))
    return QStringLiteral("目标图库%1的模式名无效! 复制未进行。").arg(target.text());
  if (throughWorkFile) {
    if (filesAt(target) || filesAt(built)) return QStringLiteral("目标图库%1已存在! 复制未进行。").arg(target.text());
    return {};
  }
  // A library made empty there (an office's, by its set-up script) is filled in place.
  MapLibrary probe;
  const mapengine::MapOutcome opened = probe.open(target.where, MapLibrary::OpenMode::ReadOnly);
  if (opened == MapError::NotALibrary) return {};
  if (!opened.ok()) return QStringLiteral("目标图库%1所在的服务器读取失败! 复制未进行。").arg(target.text());
  if (const QString held = contentsOf(probe); !held.isEmpty())
    return QStringLiteral("目标图库%1已存在且不是空图库(%2)! 复制未进行。").arg(target.text(), held);
  intoEmpty = true;
  return {};
}

QString LibraryCopy::Run::openSource() {
  if (const mapengine::MapOutcome opened = from.open(source.where, MapLibrary::OpenMode::ReadOnly); !opened.ok())
    return QStringLiteral("源图库%1打开失败! %2").arg(source.text(), opened.message).trimmed();
  if (const auto tables = from.attributeTables(); !tables.ok())
    return QStringLiteral("源图库%1的属性数据库打开失败! %2").arg(source.text(), tables.error().message).trimmed();
  return {};
}

QString LibraryCopy::Run::makeTarget() {
  const db::ReadResult<MapError> made = intoEmpty ? MapError::None : MapLibrary::createEmpty(built.where);
  if (!made.ok() || *made != MapError::None)
    return QStringLiteral("目标图库%1建立失败! %2").arg(target.text(), made.error().message).trimmed();
  this->made = true;
  if (const mapengine::MapOutcome opened = to.open(built.where, MapLibrary::OpenMode::ReadWrite); !opened.ok())
    return QStringLiteral("目标图库%1打开失败! %2").arg(target.text(), opened.message).trimmed();
  if (const auto tables = to.attributeTables(); !tables.ok())
    return QStringLiteral("目标图库%1的属性数据库打开失败! %2").arg(target.text(), tables.error().message).trimmed();
  return {};
}

void LibraryCopy::Run::removeTarget() {
  to.close();
  // A target made in one transaction goes with it: the transaction is taken back.
  if (!made || !throughWorkFile) return;
  QFile::remove(built.where.text);
  QFile::remove(MapLibrary::attributeDatabasePathFor(built.where.text));
}

// --- the library: templates, layers, compound maps ---

QString LibraryCopy::Run::copyTemplates() {
  // Layer templates first: each brings its three entity templates, which are then found by name.
  QList<mapengine::MapTemplate> all = from.templates();
  std::stable_partition(all.begin(), all.end(), [](const mapengine::MapTemplate& t) { return t.father == 0; });
  for (const mapengine::MapTemplate& t : all) {
    if (t.father == 0 && to.createLayerTemplate(t.name, t.spaType) == 0) return failed(QStringLiteral("模板"), t.name);
    const mapengine::MapTemplate made = to.templateByName(t.name);
    if (!made.isValid()) return failed(QStringLiteral("模板"), t.name);
    templateIds.insert(t.id, made.id);
  }
  return {};
}

QString LibraryCopy::Run::copyEntityTemplates(mapengine::MapLayer& layer, const mapengine::OidMapping& mapping) {
  QList<qint64> simple;
  if (!layer.forEachFigure([&](qint64 oid, const mapengine::Figure&) { simple << oid; }))
    return failed(QStringLiteral("图层"), layer.name());
  for (qint64 oid : simple) {
    const qint64 templateId = from.entity(oid).templateId();
    if (templateId == 0) continue;
    if (const mapengine::MapOutcome set = to.setEntityTemplate(mapping.find(oid), templateIds.value(templateId));
        !set.ok())
      return failed(QStringLiteral("图层"), layer.name(), set.message);
  }
  return {};
}

QString LibraryCopy::Run::copyLayer(mapengine::MapLayer& layer) {
  mapengine::OidMapping mapping;
  const db::ReadResult<qint64> made = to.copyLayerFrom(from, layer.id(), layer.name(), &mapping);
  if (!made.ok()) return failed(QStringLiteral("图层"), layer.name(), made.error().message);
  const qint64 id = *made;
  mapengine::MapLayer copied = to.layerById(id);
  mapengine::MapOutcome set = copied.setTemplateId(templateIds.value(layer.templateId()));
  if (set.ok()) set = copied.setLegendHidden(layer.legendHidden());
  for (const QString& templateName : QStringList{QString()} + layer.componentTemplateNames())
    if (const QString table = layer.attributeTable(templateName); set.ok() && !table.isEmpty())
      set = copied.bindAttributeTable(templateName, table, layer.keyField(templateName));
  if (!set.ok()) return failed(QStringLiteral("图层"), layer.name(), set.message);
  if (QString failure = copyEntityTemplates(layer, mapping); !failure.isEmpty()) return failure;
  layerIds.insert(layer.id(), id);
  oids.insert(layer.id(), mapping);
  ++totals.layers;
  totals.entities += layer.allEntityCount();
  return {};
}

QString LibraryCopy::Run::copyMaps() {
  // One lookup over every copied layer: OIDs are unique across a library.
  const auto newOid = [this](qint64 oid) {
    for (const mapengine::OidMapping& mapping : std::as_const(oids))
      if (const qint64 moved = mapping.find(oid)) return moved;
    return qint64(0);
  };
  for (const QString& name : from.compoundMapNames()) {
    mapengine::CompoundMap map;
    if (!map.attach(from.handle()) || !map.open(name)) return failed(QStringLiteral("复合图"), name);
    QVector<mapengine::LayerConfig> configs;
    for (int i = 0; i < map.count(); ++i) configs << *map.at(i);
    for (mapengine::LayerConfig& config : configs)
      for (mapengine::AnnotationStyle& style : config.annotations) {
        QMap<qint64, QString> texts;
        for (auto it = style.texts.cbegin(); it != style.texts.cend(); ++it)
          if (const qint64 moved = newOid(it.key())) texts.insert(moved, it.value());
        style.texts = texts;
      }
    if (to.createCompoundMap(name) != MapError::None) return failed(QStringLiteral("复合图"), name);
    mapengine::CompoundMap copied;
    if (!copied.attach(to.handle()) || !copied.open(name) || !copied.replaceAll(configs))
      return failed(QStringLiteral("复合图"), name);
    ++totals.maps;
  }
  return {};
}

QString LibraryCopy::Run::copyLibrary() {
  MapLibrary::Batch batch(to);
  // A new library comes with the standard layers and maps: the copy replaces them by the source's.
  for (const QString& name : to.compoundMapNames())
    if (to.deleteCompoundMap(name) != MapError::None) return failed(QStringLiteral("复合图"), name);
  while (to.layerCount() > 0)
    if (const QString name = to.layerAt(0).name(); to.deleteLayer(name) != MapError::None)
      return failed(QStringLiteral("图层"), name);
  if (QString failure = copyTemplates(); !failure.isEmpty()) return failure;
  for (int i = 0; i < from.layerCount(); ++i) {
    mapengine::MapLayer layer = from.layerAt(i);
    if (layer.storage() != mapengine::LayerStorage::Persistent) continue;
    if (QString failure = copyLayer(layer); !failure.isEmpty()) return failure;
  }
  if (fault(Step::LayersCopied)) return failed(QStringLiteral("图层"), QStringLiteral("*"));
  if (QString failure = copyMaps(); !failure.isEmpty()) return failure;
  if (fault(Step::MapsCopied)) return failed(QStringLiteral("复合图"), QStringLiteral("*"));
  if (const mapengine::MapOutcome committed = batch.commit(); !committed.ok())
    return QStringLiteral("目标图库%1写入失败! %2").arg(target.text(), committed.message);
  return {};
}

// --- the attribute tables ---

QString LibraryCopy::Run::copyTable(mapengine::UnitOfWork& unit, const QString& table,
                                    const QHash<QString, TableBinding>& bindings) {
  const auto sourceColumns = from.attributeColumns(table);
  const auto targetColumns = unit.declaredColumns(table);
  if (!sourceColumns.ok() || !targetColumns || sourceColumns->empty())
    return failed(QStringLiteral("属性表"), table, sourceColumns.ok() ? unit.failure() : sourceColumns.error().message);
  // The target's own columns (a standard table of a new library) are kept; missing ones are added,
  // each of its source's declared type as the target's store takes it.
  const auto present = [](const std::vector<mapengine::AttributeColumn>& columns, const QString& name) {
    return std::find_if(columns.begin(), columns.end(),
                        [&](const auto& c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
  };
  if (targetColumns->empty()) {
    std::vector<mapengine::AttributeField> fields;
    for (const auto& c : *sourceColumns) fields.push_back(mapengine::AttributeField::keptAsDeclared(c.name, c.type));
    if (!unit.makeTable(table, fields)) return failed(QStringLiteral("属性表"), table, unit.failure());
  } else {
    for (const auto& c : *sourceColumns)
      if (present(*targetColumns, c.name) == targetColumns->end() &&
          !unit.addColumn(table, mapengine::AttributeField::keptAsDeclared(c.name, c.type)))
        return failed(QStringLiteral("属性表"), table, unit.failure());
  }
  const auto written = unit.declaredColumns(table);
  if (!written) return failed(QStringLiteral("属性表"), table, unit.failure());
  QStringList names;
  QStringList types;
  for (const auto& c : *sourceColumns) {
    names << c.name;
    const auto found = present(*written, c.name);
    types << (found != written->end() ? found->type : c.type);
  }
  // The key column of a bound table holds OIDs of its layers' entities: rewritten to the copies'.
  const TableBinding binding = bindings.value(table.toLower());
  qsizetype key = -1;
  for (qsizetype i = 0; i < names.size() && !binding.keyField.isEmpty(); ++i)
    if (names.at(i).compare(binding.keyField, Qt::CaseInsensitive) == 0) key = i;
  const auto newOid = [&](qint64 oid) {
    for (qint64 layer : binding.sourceLayers)
      if (const qint64 moved = oids.value(layer).find(oid)) return moved;
    return qint64(0);
  };
  std::vector<QVariantList> rows;
  bool inserted = true;
  const auto flush = [&] {
    inserted = inserted && unit.insertRows(table, names, rows);
    rows.clear();
  };
  const db::DbResult read = from.eachAttributeRow({table, names}, [&](const QStringList& row) {
    if (!inserted) return;
    QVariantList values;
    for (int i = 0; i < names.size(); ++i) values << valueFor(row.value(i), types.at(i));
    if (key >= 0 && !values.at(key).isNull()) {
      const qint64 moved = newOid(values.at(key).toLongLong());
      if (moved == 0) ++totals.orphanRows;
      values[key] = moved == 0 ? QVariant() : QVariant(moved);
    }
    rows.push_back(values);
    ++totals.rows;
    if (rows.size() >= kRowsPerInsert) flush();
  });
  if (read && inserted && !rows.empty()) flush();
  if (!read || !inserted) return failed(QStringLiteral("属性表"), table, read ? unit.failure() : read.message);
  ++totals.tables;
  return {};
}

QString LibraryCopy::Run::copyTables() {
  QHash<QString, TableBinding> bindings;  // by table name in lower case, as the stores compare them
  for (int i = 0; i < from.layerCount(); ++i) {
    const mapengine::MapLayer layer = from.layerAt(i);
    for (const QString& templateName : QStringList{QString()} + layer.componentTemplateNames()) {
      const QString table = layer.attributeTable(templateName);
      if (table.isEmpty()) continue;
      TableBinding& binding = bindings[table.toLower()];
      binding.keyField = layer.keyField(templateName);
      binding.sourceLayers << layer.id();
    }
  }
  const auto tables = attributeTablesOf(from);
  if (!tables.ok()) return QStringLiteral("源图库%1的属性表读取失败! %2").arg(source.text(), tables.error().message);
  // The attribute rows are written in one write of the target library.
  mapengine::UnitOfWork unit(to);
  if (!unit.started()) return failed(QStringLiteral("属性表"), QStringLiteral("*"), unit.failure());
  for (const QString& table : *tables)
    if (QString failure = copyTable(unit, table, bindings); !failure.isEmpty()) return failure;
  if (fault(Step::TablesCopied)) return failed(QStringLiteral("属性表"), QStringLiteral("*"));
  if (const mapengine::WorkOutcome committed = unit.commit(); !committed.ok())
    return failed(QStringLiteral("属性表"), QStringLiteral("*"), committed.failure);
  return {};
}

// --- the count check and the end ---

QString LibraryCopy::Run::check() {
  to.close();
  if (fault(Step::BeforeCheck)) return QStringLiteral("目标图库%1核对失败!").arg(target.text());
  MapLibrary copied;
  const mapengine::MapOutcome opened = copied.open(built.where, MapLibrary::OpenMode::ReadOnly);
  if (!opened.ok() || !copied.attributeTables().ok())
    return QStringLiteral("目标图库%1打开失败! %2").arg(target.text(), opened.message).trimmed();
  for (int i = 0; i < from.layerCount(); ++i) {
    const mapengine::MapLayer layer = from.layerAt(i);
    if (layer.storage() != mapengine::LayerStorage::Persistent) continue;
    const mapengine::MapLayer other = copied.layer(layer.name());
    const qint64 want = layer.allEntityCount();
    const qint64 have = other.isValid() ? other.allEntityCount() : -1;
    if (want != have || layer.entityCount() != other.entityCount())
      return differs(QStringLiteral("图层"), layer.name(), want, qMax<qint64>(have, 0));
  }
  const auto tables = attributeTablesOf(from);
  if (!tables.ok()) return QStringLiteral("源图库%1的属性表读取失败! %2").arg(source.text(), tables.error().message);
  for (const QString& table : *tables) {
    const auto want = rowCount(from, table);
    const auto have = rowCount(copied, table);
    if (!want.ok() || !have.ok() || *want != *have)
      return differs(QStringLiteral("属性表"), table, want.ok() ? *want : 0, have.ok() ? *have : 0);
  }
  return {};
}

QString LibraryCopy::Run::finish() {
  if (!throughWorkFile) return {};
  // The attribute database first: the library file in place is what makes the target exist.
  const QString attributes = MapLibrary::attributeDatabasePathFor(target.where.text);
  if (!QFile::rename(MapLibrary::attributeDatabasePathFor(built.where.text), attributes))
    return QStringLiteral("目标图库%1写入失败! ").arg(target.text()).trimmed();
  if (!QFile::rename(built.where.text, target.where.text)) {
    QFile::remove(attributes);
    return QStringLiteral("目标图库%1写入失败! ").arg(target.text()).trimmed();
  }
  return {};
}

QString LibraryCopy::copy(const LibraryEnd& source, const LibraryEnd& target) {
  mTotals = {};
  Run run(*this, source, target);
  // A file target's work files are this run's while it lives; those of copies killed on their way go.
  std::optional<workfile::RunWorkFile> claim;
  if (run.throughWorkFile) {
    claim.emplace(run.built.where.text,
                  [&target](const QString& name) { return workFileRun(target.where.text, name); });
    if (!claim->claimed()) return QStringLiteral("目标图库%1的工作文件无法建立! 复制未进行。").arg(target.text());
  }
  if (QString refusal = run.checkTarget(); !refusal.isEmpty()) return refusal;
  if (QString refusal = run.openSource(); !refusal.isEmpty()) return refusal;
  tell(QStringLiteral("正在复制图库 %1 -> %2 ...").arg(source.text(), target.text()));
  // A target made in place is made in one transaction of its connection: a failure leaves it as it
  // was (the empty library it filled, or none).
  std::optional<db::Transaction> whole;
  if (!run.throughWorkFile) {
    if (!target.where.connection) return QStringLiteral("目标图库%1写入失败!").arg(target.text());
    whole.emplace(*target.where.connection);
    if (!whole->started())
      return QStringLiteral("目标图库%1写入失败! %2").arg(target.text(), whole->startResult().message).trimmed();
  }
  QString failure = run.makeTarget();
  if (failure.isEmpty() && run.fault(Step::TargetMade))
    failure = QStringLiteral("目标图库%1写入失败!").arg(target.text());
  if (failure.isEmpty()) failure = run.copyLibrary();
  if (failure.isEmpty()) failure = run.copyTables();
  if (failure.isEmpty()) failure = run.check();
  if (failure.isEmpty()) failure = run.finish();
  if (failure.isEmpty() && whole)
    if (const db::DbResult committed = whole->commit(); !committed)
      failure = QStringLiteral("目标图库%1写入失败! %2").arg(target.text(), committed.message).trimmed();
  if (!failure.isEmpty()) {
    run.removeTarget();
    return failure;
  }
  mTotals = run.totals;
  return {};
}

}  // namespace relmor
