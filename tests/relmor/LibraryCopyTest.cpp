// The copy of a whole map library into a new one (relmor --copy-map-library): a library file into
// another file, and a file into a schema of the server and back, compared row for row with OIDs
// read as the figures they name; a target that exists is refused untouched; a failure at any step,
// or a count that differs at the end, leaves no target; an office's empty library on the server is
// filled in place by the office's administrator; what a copy killed on its way leaves goes with the
// next copy.
#include "common/core/db/Connection.h"
#include "common/core/db/OfficeScript.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/helpers/RudIni.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/serverstore/ServerLocation.h"
#include "relmor/LibraryCopyCommand.h"
#include "relmor/copy/LibraryCopy.h"
#include "support/HeldChild.h"
#include "support/OfficeServer.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>

using namespace relmor;
using mapengine::MapError;
using mapengine::MapLibrary;

namespace {

const char* const kCopyChildVariable = "MRR_LIBRARY_COPY_CHILD";

mapengine::Ring square(double x, double y, double size) {
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
}

/// A library file with what a copy must carry: entities of several layers and kinds (one deleted,
/// so that the copies' OIDs differ), a compound entity, texts, entity templates, a layer of its own
/// with a layer template and a table of its own (a column more than the standard tables), bound rows
/// (one whose figure is gone), an annotation by OID, 重叠信息.
void makeSourceLibrary(const QString& path) {
  ASSERT_EQ(MapLibrary::createEmpty(path), MapError::None);
  MapLibrary library;
  ASSERT_EQ(library.open(path), MapError::None);
  mapengine::MapLayer registered = library.layer(QStringLiteral("采矿申请登记"));
  const qint64 gone = registered.addFigure(mapengine::Figure::area(square(110, 25, 0.01))).first();
  ASSERT_EQ(library.deleteEntity(gone), MapError::None);
  const qint64 a = registered.addFigure(mapengine::Figure::area(square(110.1, 25.1, 0.01))).first();
  const qint64 b = registered.addFigure(mapengine::Figure::area(square(110.2, 25.2, 0.01))).first();
  const qint64 c = registered.addFigure(mapengine::Figure::area(square(110.3, 25.3, 0.01))).first();
  const qint64 compound = registered.createCompound({b, c}).first();
  ASSERT_GT(compound, 0);
  const qint64 county = library.layer(QStringLiteral("县行政区")).addPoint({111, 26}, QStringLiteral("县城")).first();
  const qint64 tmpl = library.createLayerTemplate(QStringLiteral("Tp_矿点"), mapengine::EntityType::Point);
  ASSERT_GT(tmpl, 0);
  ASSERT_EQ(library.createLayer(QStringLiteral("矿点"), mapengine::EntityType::Point, 10000), MapError::None);
  mapengine::MapLayer own = library.layer(QStringLiteral("矿点"));
  ASSERT_EQ(own.setTemplateId(tmpl), MapError::None);
  ASSERT_EQ(own.setTitle(QStringLiteral("矿点图")), MapError::None);
  ASSERT_EQ(own.bindAttributeTable(QStringLiteral("Tp_矿点_Point"), QStringLiteral("矿点表")), MapError::None);
  const qint64 spot = own.addLine({{112, 27}, {112.1, 27.1}}).first();
  const qint64 spotTemplate = library.templateByName(QStringLiteral("Tp_矿点_Point")).id;
  ASSERT_EQ(library.setEntityTemplate(spot, spotTemplate), MapError::None);
  mapengine::CompoundMap map;
  ASSERT_TRUE(map.attach(library.handle()) && map.open(QStringLiteral("矿业权图")));
  mapengine::LayerConfig config = *map.config(QStringLiteral("县行政区"));
  config.annotations[QStringLiteral("标注")].texts.insert(county, QStringLiteral("县名"));
  config.visible = false;
  ASSERT_TRUE(map.update(config));
  library.close();

  db::Connection attributes;
  ASSERT_TRUE(attributes.openFile(MapLibrary::attributeDatabasePathFor(path)).ok);
  const QStringList statements = {
      QStringLiteral("insert into 采矿申请登记 (OID, 申请序号) values (%1, '101'), (%2, '102'), (%3, '103'), "
                     "(%4, '104')")
          .arg(a)
          .arg(compound)
          .arg(gone)
          .arg(b),
      QStringLiteral("insert into 县行政区 (OID, geo_code, NAME) values (%1, '430121', '长沙县')").arg(county),
      QStringLiteral("create table 矿点表 (OID integer, 名称 varchar(20), 储量 double)"),
      QStringLiteral("insert into 矿点表 values (%1, '一号', 12.5), (null, '无图', null)").arg(spot),
      QStringLiteral("insert into 重叠信息 (OID, 区域坐标, 类别, 数据来源) values (null, '1,2', '采矿申请登记', '7')"),
  };
  for (const QString& sql : statements) ASSERT_TRUE(attributes.execute(sql).ok) << sql.toStdString();
}

/// What a library holds, with every OID replaced by the figure it names, so that a library and its
/// copy (with other OIDs) read the same.
class Snapshot {
 public:
  explicit Snapshot(MapLibrary& library) : mLibrary(library) {
    for (const mapengine::MapTemplate& t : library.templates())
      mLines
          << QStringLiteral("template|%1|%2|%3").arg(t.name, library.templateById(t.father).name).arg(int(t.spaType));
    for (int i = 0; i < library.layerCount(); ++i) layer(library.layerAt(i));
    for (const QString& name : library.compoundMapNames()) map(name);
    const auto names = library.attributeTables();
    EXPECT_TRUE(names.ok());
    for (const QString& table : *names)
      if (!table.startsWith(QLatin1String("mapengine_"))) rows(table);
    mLines.sort();
  }
  QStringList lines() const { return mLines; }

 private:
  QString figure(qint64 oid) const {
    const mapengine::MapEntity entity = mLibrary.entity(oid);
    if (!entity.isValid()) return QStringLiteral("(none)");
    const mapengine::MapRect r = entity.bounds();
    return QStringLiteral("%1:%2:%3,%4,%5,%6")
        .arg(entity.layerName())
        .arg(entity.isCompound() ? QStringLiteral("compound") : QString::number(int(entity.type())))
        .arg(r.minX, 0, 'f', 6)
        .arg(r.minY, 0, 'f', 6)
        .arg(r.maxX, 0, 'f', 6)
        .arg(r.maxY, 0, 'f', 6);
  }
  void layer(mapengine::MapLayer layer) {
    QStringList bindings;
    for (const QString& t : QStringList{QString()} + layer.componentTemplateNames())
      bindings << t + u'=' + layer.attributeTable(t) + u'/' + layer.keyField(t);
    mLines << QStringLiteral("layer|%1|%2|%3|%4|%5|%6|%7|%8|%9")
                  .arg(layer.name())
                  .arg(int(layer.kind()))
                  .arg(int(layer.projType()))
                  .arg(layer.mapScale())
                  .arg(layer.title(), mLibrary.templateById(layer.templateId()).name)
                  .arg(layer.legendHidden())
                  .arg(bindings.join(u';'))
                  .arg(layer.entityCount());
    layer.forEachFigure([&](qint64 oid, const mapengine::Figure&) {
      const mapengine::MapEntity entity = mLibrary.entity(oid);
      mLines << QStringLiteral("entity|%1|%2|%3")
                    .arg(figure(oid), entity.text(), mLibrary.templateById(entity.templateId()).name);
    });
    for (qint64 oid : layer.entitiesOfType(mapengine::EntityType::None))
      if (const mapengine::MapEntity entity = mLibrary.entity(oid); entity.isCompound()) {
        QStringList members;
        for (qint64 member : entity.members()) members << figure(member);
        mLines << QStringLiteral("compound|%1|%2").arg(figure(oid), members.join(u';'));
      }
  }
  void map(const QString& name) {
    mapengine::CompoundMap map;
    ASSERT_TRUE(map.attach(mLibrary.handle()) && map.open(name));
    for (int i = 0; i < map.count(); ++i) {
      mapengine::LayerConfig config = *map.at(i);
      QStringList texts;
      for (auto& style : config.annotations) {
        for (auto it = style.texts.cbegin(); it != style.texts.cend(); ++it) texts << figure(it.key()) + u'=' + *it;
        style.texts.clear();
      }
      mLines << QStringLiteral("map|%1|%2|%3|%4|%5")
                    .arg(name)
                    .arg(i)
                    .arg(QString::fromUtf8(QJsonDocument(config.toJson()).toJson(QJsonDocument::Compact)),
                         texts.join(u';'));
    }
  }
  void rows(const QString& table) {
    const auto columns = mLibrary.attributeColumns(table);
    QStringList names;
    for (const auto& c : *columns) names << c.name;
    EXPECT_TRUE(mLibrary
                    .eachAttributeRow({table, names},
                                      [&](const QStringList& row) {
                                        QStringList values;
                                        for (int i = 0; i < names.size(); ++i)
                                          values
                                              << (names.at(i).compare(QStringLiteral("OID"), Qt::CaseInsensitive) == 0
                                                      ? figure(qint64(row.value(i).toDouble()))
                                                  : row.value(i).isNull() ? QStringLiteral("NULL")
                                                                          : row.value(i));
                                        mLines << QStringLiteral("row|%1|%2").arg(table, values.join(u'|'));
                                      })
                    .ok);
  }

  MapLibrary& mLibrary;
  QStringList mLines;
};

QStringList snapshotOfFile(const QString& path) {
  MapLibrary library;
  EXPECT_EQ(library.open(path, MapLibrary::OpenMode::ReadOnly), MapError::None);
  return Snapshot(library).lines();
}

/// The lines of one snapshot that the other lacks, for a readable failure.
std::string difference(const QStringList& a, const QStringList& b) {
  QStringList only;
  for (const QString& line : a)
    if (!b.contains(line)) only << QStringLiteral("- ") + line;
  for (const QString& line : b)
    if (!a.contains(line)) only << QStringLiteral("+ ") + line;
  return only.join(u'\n').toStdString();
}

QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray hashOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

LibraryEnd fileEnd(const QString& path) {
  return LibraryEnd{mapengine::LibraryLocation{path}};
}

class LibraryCopyTest : public ::testing::Test {
 protected:
  void SetUp() override { makeSourceLibrary(source); }
  QTemporaryDir dir;
  QString source = dir.filePath(QStringLiteral("源图.gpkg"));
  QString target = dir.filePath(QStringLiteral("副本.gpkg"));
};

}  // namespace

TEST_F(LibraryCopyTest, FileToFileCarriesEverythingWithOidsRewritten) {
  LibraryCopy copy;
  ASSERT_EQ(copy.copy(fileEnd(source), fileEnd(target)), QString());
  const QStringList before = snapshotOfFile(source);
  const QStringList after = snapshotOfFile(target);
  EXPECT_EQ(after, before) << difference(before, after);
  // The row of the deleted figure names nothing in either library; its OID was set to Null.
  EXPECT_TRUE(before.contains(QStringLiteral("row|采矿申请登记|(none)|103")));
  EXPECT_EQ(copy.totals().orphanRows, 1);
  EXPECT_EQ(copy.totals().layers, 9);
  EXPECT_EQ(copy.totals().maps, 2);
  db::Connection copied;
  ASSERT_TRUE(copied.openFile(MapLibrary::attributeDatabasePathFor(target)).ok);
  EXPECT_TRUE(copied.scalar(QStringLiteral("select OID from 采矿申请登记 where 申请序号 = '103'"))->isNull());
  // The copy's entities have other OIDs than the source's (the deleted one's number was not reused
  // there), so the equal snapshots show that every reference moved with its figure.
  MapLibrary from, to;
  ASSERT_EQ(from.open(source, MapLibrary::OpenMode::ReadOnly), MapError::None);
  ASSERT_EQ(to.open(target, MapLibrary::OpenMode::ReadOnly), MapError::None);
  EXPECT_NE(from.layer(QStringLiteral("采矿申请登记")).entitiesOfType(mapengine::EntityType::None),
            to.layer(QStringLiteral("采矿申请登记")).entitiesOfType(mapengine::EntityType::None));
  EXPECT_EQ(filesIn(dir.path()), QStringList({"副本.MDB", "副本.gpkg", "源图.MDB", "源图.gpkg"}));
}

TEST_F(LibraryCopyTest, TargetThatExistsIsRefusedUntouched) {
  // The library file, or only its attribute database, is there already.
  for (const QString& present : {target, MapLibrary::attributeDatabasePathFor(target)}) {
    SCOPED_TRACE(present.toStdString());
    {
      QFile file(present);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("kept as it is");
    }
    const QStringList files = filesIn(dir.path());
    const QByteArray hash = hashOf(present);
    LibraryCopy copy;
    const QString refusal = copy.copy(fileEnd(source), fileEnd(target));
    EXPECT_TRUE(refusal.contains(QStringLiteral("已存在"))) << refusal.toStdString();
    EXPECT_EQ(hashOf(present), hash);
    EXPECT_EQ(filesIn(dir.path()), files);
    QFile::remove(present);
  }
}

TEST_F(LibraryCopyTest, FailureAtAnyStepLeavesNoTarget) {
  const QStringList files = filesIn(dir.path());
  for (LibraryCopy::Step step :
       {LibraryCopy::Step::TargetMade, LibraryCopy::Step::LayersCopied, LibraryCopy::Step::MapsCopied,
        LibraryCopy::Step::TablesCopied, LibraryCopy::Step::BeforeCheck}) {
    SCOPED_TRACE(int(step));
    LibraryCopy copy;
    copy.setFaultHook([step](LibraryCopy::Step at) { return at == step; });
    EXPECT_FALSE(copy.copy(fileEnd(source), fileEnd(target)).isEmpty());
    EXPECT_EQ(filesIn(dir.path()), files);
  }
}

// A copy into a file (source|target) held once its layers are copied, until killed.
TEST(LibraryCopyChild, CopiesUntilKilled) {
  const QStringList args = qEnvironmentVariable(kCopyChildVariable).split(u'|');
  if (args.size() != 2) GTEST_SKIP() << "run by the tests of killed copies only";
  LibraryCopy copy;
  copy.setFaultHook([](LibraryCopy::Step step) {
    if (step == LibraryCopy::Step::LayersCopied) holdUntilKilled();
    return false;
  });
  copy.copy(fileEnd(args[0]), fileEnd(args[1]));
  FAIL() << "the copy was to be killed";
}

// A copy killed on its way leaves its work files beside the target (the library and its attribute
// database under the work name, the run's lock, a journal); the next copy into that target removes
// them, and leaves those of a copy that still runs.
TEST_F(LibraryCopyTest, AKilledCopysWorkFilesGoWithTheNextCopyAndALiveCopysStay) {
  const QString targets = dir.filePath(QStringLiteral("targets"));
  ASSERT_TRUE(QDir().mkpath(targets));
  const auto target = [&](const char* name) { return QDir(targets).filePath(QString::fromUtf8(name)); };
  const auto workOf = [&](const HeldChild& child) {
    return QStringList{QStringLiteral("副本~copy%1.MDB").arg(child.pid()),
                       QStringLiteral("副本~copy%1.gpkg").arg(child.pid()),
                       QStringLiteral("副本~copy%1.gpkg.lock").arg(child.pid())};
  };
  HeldChild killed("LibraryCopyChild.CopiesUntilKilled", kCopyChildVariable, source + u'|' + target("副本.gpkg"));
  ASSERT_TRUE(killed.held()) << killed.output().toStdString();
  killed.kill();
  // SQLite may leave a journal beside a file it wrote when killed; it goes with the rest.
  QFile journal(QDir(targets).filePath(QStringLiteral("副本~copy%1.gpkg-journal").arg(killed.pid())));
  ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
  journal.close();
  const QStringList left = filesIn(targets);
  for (const QString& file : workOf(killed)) EXPECT_TRUE(left.contains(file)) << file.toStdString();

  HeldChild living("LibraryCopyChild.CopiesUntilKilled", kCopyChildVariable, source + u'|' + target("副本.gpkg"));
  ASSERT_TRUE(living.held()) << living.output().toStdString();
  LibraryCopy copy;
  ASSERT_EQ(copy.copy(fileEnd(source), fileEnd(target("副本.gpkg"))), QString());
  const QStringList after = filesIn(targets);
  EXPECT_TRUE(after.filter(QStringLiteral("~copy%1.").arg(killed.pid())).isEmpty()) << after.join(u' ').toStdString();
  const QStringList kept = workOf(living) + QStringList{QStringLiteral("副本.MDB"), QStringLiteral("副本.gpkg")};
  for (const QString& file : kept) EXPECT_TRUE(after.contains(file)) << file.toStdString();

  // Once that copy is killed too, the next copy into the target removes its files, though it is
  // refused itself (the target is there now).
  living.kill();
  EXPECT_TRUE(copy.copy(fileEnd(source), fileEnd(target("副本.gpkg"))).contains(QStringLiteral("已存在")));
  EXPECT_EQ(filesIn(targets), QStringList({"副本.MDB", "副本.gpkg"}));
}

TEST_F(LibraryCopyTest, CountThatDiffersAtTheEndIsRefusedNamingTheLayerOrTable) {
  struct Case {
    const char* spoil;  // what is taken from the finished copy before the check
    QString named;
  };
  const Case cases[] = {{"layer", QStringLiteral("图层[县行政区]")}, {"table", QStringLiteral("属性表[矿点表]")}};
  const QStringList files = filesIn(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spoil);
    LibraryCopy copy;
    const QString work = LibraryCopy::workPath(target);
    copy.setFaultHook([&](LibraryCopy::Step at) {
      if (at != LibraryCopy::Step::BeforeCheck) return false;
      if (qstrcmp(c.spoil, "layer") == 0) {
        MapLibrary library;
        EXPECT_EQ(library.open(work), MapError::None);
        mapengine::MapLayer layer = library.layer(QStringLiteral("县行政区"));
        EXPECT_EQ(library.deleteEntity(layer.entitiesOfType(mapengine::EntityType::None).item(0)), MapError::None);
      } else {
        db::Connection attributes;
        EXPECT_TRUE(attributes.openFile(MapLibrary::attributeDatabasePathFor(work)).ok);
        EXPECT_TRUE(attributes.execute(QStringLiteral("delete from 矿点表 where OID is null")).ok);
      }
      return false;
    });
    const QString refusal = copy.copy(fileEnd(source), fileEnd(target));
    EXPECT_TRUE(refusal.contains(c.named) && refusal.contains(QStringLiteral("不一致"))) << refusal.toStdString();
    EXPECT_EQ(filesIn(dir.path()), files);
  }
}

TEST_F(LibraryCopyTest, CommandCopiesAndRefusesInTheToolsWords) {
  QStringList lines;
  const auto run = [&](const QStringList& arguments, const QString& input = {}) {
    QString in = input, out;
    QTextStream inStream(&in), outStream(&out);
    const std::optional<int> code = runLibraryCopyCommand(arguments, inStream, outStream);
    lines = out.split(u'\n', Qt::SkipEmptyParts);
    return code;
  };
  EXPECT_EQ(run({"relmor", "--set-password", "x"}), std::nullopt);
  EXPECT_EQ(run({"relmor", "--copy-map-library", source}), 2);
  EXPECT_EQ(run({"relmor", "--copy-map-library", source, target}), 0);
  EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("图库复制完成: 9 个图层"))) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines.value(2).contains(QStringLiteral("1 条属性记录"))) << lines.join(u'\n').toStdString();
  EXPECT_EQ(run({"relmor", "--copy-map-library", source, target}), 1);
  EXPECT_TRUE(lines.last().contains(QStringLiteral("已存在"))) << lines.join(u'\n').toStdString();
  // A schema is a plain name: anything else is refused before a login is asked for.
  EXPECT_EQ(run({"relmor", "--copy-map-library", source, "odbc:x\";drop schema public"}), 2);
  EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("图库名称无效"))) << lines.join(u'\n').toStdString();
  // A server side needs the data source of rud.ini.
  TempProgramFolder folder;
  ASSERT_TRUE(config::writeRudIni(config::rudIniPath(), {false, dir.filePath("register.mdb"), source}).ok());
  EXPECT_EQ(run({"relmor", "--copy-map-library", source, "odbc:mapcopy"}), 1);
  EXPECT_TRUE(lines.last().contains(QStringLiteral("ODBC数据源"))) << lines.join(u'\n').toStdString();
}

namespace {

// The library in schema of the server, line by line as Snapshot reads it.
QStringList snapshotOn(db::Connection& server, const QString& schema) {
  MapLibrary library;
  EXPECT_EQ(library.open(mapengine::ServerLocation::at(schema, server), MapLibrary::OpenMode::ReadOnly),
            MapError::None);
  return Snapshot(library).lines();
}

/// Schemas of the test server that one test uses, dropped before and after it, and an administrator's
/// login role (upper case, as the programs' logins pass names) that may make schemas.
class ServerSchemas {
 public:
  explicit ServerSchemas(const QStringList& names) : mNames(names) {
    mAdmin.openOdbc(qEnvironmentVariable("MRR_TEST_DSN"), qEnvironmentVariable("MRR_TEST_DSN_USER"),
                    qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"));
    mRole = QStringLiteral("MAPCOPY_%1").arg(QCoreApplication::applicationPid());
    drop();
    mAdmin.execute(QStringLiteral("create role %1 login password 'pw'").arg(db::quoteName(mRole)));
    changeDatabaseRights(mAdmin,
                         QStringLiteral("grant create on database %1 to %2")
                             .arg(db::quoteName(mAdmin.scalar(QStringLiteral("select current_database()"))->toString()),
                                  db::quoteName(mRole)));
  }
  ~ServerSchemas() { drop(); }
  /// The role's login as the command reads it: user name (in lower case) and password, one line each.
  QString login() const { return mRole.toLower() + QStringLiteral("\npw\n"); }
  db::Connection& admin() { return mAdmin; }
  bool exists(const QString& schema) {
    return mAdmin
               .scalar(QStringLiteral("select count(*) from information_schema.schemata where schema_name = ?"),
                       {schema})
               ->toInt() > 0;
  }
  QStringList snapshot(const QString& schema) { return snapshotOn(mAdmin, schema); }

 private:
  void drop() {
    for (const QString& name : mNames)
      mAdmin.execute(QStringLiteral("drop schema if exists %1 cascade").arg(db::quoteName(name)));
    changeDatabaseRights(mAdmin, QStringLiteral("drop owned by %1").arg(db::quoteName(mRole)));
    mAdmin.execute(QStringLiteral("drop role if exists %1").arg(db::quoteName(mRole)));
  }
  db::Connection mAdmin;
  QStringList mNames;
  QString mRole;
};

}  // namespace

TEST_F(LibraryCopyTest, FileToServerAndBackRowForRow) {
  if (qEnvironmentVariable("MRR_TEST_DSN").isEmpty()) GTEST_SKIP() << "MRR_TEST_DSN not set (no test server)";
  const QString schema = QStringLiteral("mapcopy_%1").arg(QCoreApplication::applicationPid());
  const QString broken = schema + QStringLiteral("_broken");
  ServerSchemas schemas({schema, broken});
  ASSERT_TRUE(schemas.admin().isOpen());
  TempProgramFolder folder;
  ASSERT_TRUE(config::writeRudIni(config::rudIniPath(), {true, qEnvironmentVariable("MRR_TEST_DSN"), source}).ok());
  const auto run = [&schemas](const QStringList& arguments, QString* output = nullptr) {
    QString in = schemas.login(), out;
    QTextStream inStream(&in), outStream(&out);
    const std::optional<int> code = runLibraryCopyCommand(arguments, inStream, outStream);
    if (output) *output = out;
    return code;
  };
  QString output;
  ASSERT_EQ(run({"relmor", "--copy-map-library", source, "odbc:" + schema}, &output), 0) << output.toStdString();
  const QStringList before = snapshotOfFile(source);
  const QStringList onServer = schemas.snapshot(schema);
  EXPECT_EQ(onServer, before) << difference(before, onServer);
  const QString back = dir.filePath(QStringLiteral("回程.gpkg"));
  ASSERT_EQ(run({"relmor", "--copy-map-library", "odbc:" + schema, back}, &output), 0) << output.toStdString();
  const QStringList after = snapshotOfFile(back);
  EXPECT_EQ(after, before) << difference(before, after);

  // The library on the server is the target a second time: refused, left as it was.
  EXPECT_EQ(run({"relmor", "--copy-map-library", back, "odbc:" + schema}, &output), 1);
  EXPECT_TRUE(output.contains(QStringLiteral("已存在"))) << output.toStdString();
  EXPECT_EQ(schemas.snapshot(schema), onServer);

  // A copy into the server that fails on its way leaves no schema behind.
  for (LibraryCopy::Step step : {LibraryCopy::Step::LayersCopied, LibraryCopy::Step::TablesCopied}) {
    LibraryCopy copy;
    copy.setFaultHook([step](LibraryCopy::Step at) { return at == step; });
    LibraryEnd target{mapengine::ServerLocation::at(broken, schemas.admin())};
    EXPECT_FALSE(copy.copy(fileEnd(source), target).isEmpty());
    EXPECT_FALSE(schemas.exists(broken));
  }
}

// An office's map library, made empty by the office's set-up script, filled from a library file by the
// office's administrator with the command, as the README says: whole, or left empty with the reason
// named; a clerk cannot make a library of its own.
TEST_F(LibraryCopyTest, TheOfficesEmptyLibraryIsFilledByItsAdministratorWholeOrNotAtAll) {
  const OfficeServer server;
  if (!server.available()) GTEST_SKIP() << "MRR_TEST_PORT not set (no test server)";
  const QString pid = QString::number(QCoreApplication::applicationPid());
  const QString database = QStringLiteral("kyq_copy_%1").arg(pid);
  const QString administrator = QStringLiteral("COPYADMIN_%1").arg(pid);
  const QString clerk = QStringLiteral("COPYCLERK_%1").arg(pid);
  const QString library = QStringLiteral("odbc:") + db::kOfficeMapSchema;
  server.dropOffice(database, {administrator, clerk});
  const auto made = server.makeOffice(database);
  ASSERT_TRUE(made.first) << made.second.toStdString();
  ASSERT_TRUE(server
                  .sql(QStringLiteral("postgres"),
                       QStringLiteral("create role %1 login password 'pw' in role %2")
                           .arg(db::quoteName(administrator), db::quoteName(db::officeRoles(database).admin)))
                  .first);
  ASSERT_TRUE(server.addClerk(clerk, QStringLiteral("pw"), database).first);
  ASSERT_TRUE(addOfficeDataSource(database, database));
  TempProgramFolder folder;
  ASSERT_TRUE(config::writeRudIni(config::rudIniPath(), {true, database, library}).ok());
  const auto run = [](const QString& login, const QStringList& arguments, QString* output) {
    QString in = login.toLower() + QStringLiteral("\npw\n"), out;
    QTextStream inStream(&in), outStream(&out);
    const std::optional<int> code = runLibraryCopyCommand(arguments, inStream, outStream);
    *output = out;
    return code;
  };
  db::Connection adminDb;
  ASSERT_TRUE(adminDb.openOdbc(database, administrator, QStringLiteral("pw")).ok);
  const QStringList empty = snapshotOn(adminDb, db::kOfficeMapSchema);

  // A copy that fails on its way leaves the empty library as it was.
  for (LibraryCopy::Step step :
       {LibraryCopy::Step::LayersCopied, LibraryCopy::Step::TablesCopied, LibraryCopy::Step::BeforeCheck}) {
    SCOPED_TRACE(int(step));
    LibraryCopy copy;
    copy.setFaultHook([step](LibraryCopy::Step at) { return at == step; });
    LibraryEnd target{*mapengine::LibraryLocation::parse(library, &adminDb)};
    EXPECT_FALSE(copy.copy(fileEnd(source), target).isEmpty());
    EXPECT_EQ(snapshotOn(adminDb, db::kOfficeMapSchema), empty);
  }

  QString output;
  ASSERT_EQ(run(administrator, {"relmor", "--copy-map-library", source, library}, &output), 0) << output.toStdString();
  const QStringList before = snapshotOfFile(source);
  const QStringList copied = snapshotOn(adminDb, db::kOfficeMapSchema);
  EXPECT_EQ(copied, before) << difference(before, copied);
  // What the copy made is the library owner's, for every clerk to use and none to change.
  EXPECT_EQ(adminDb
                .scalar(QStringLiteral("select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                       "where n.nspname = ? and c.relkind = 'r' and c.relowner <> n.nspowner"),
                        {db::kOfficeMapSchema})
                ->toInt(),
            0);

  // The library holds figures now: a second copy is refused, the reason named, nothing changed.
  EXPECT_EQ(run(administrator, {"relmor", "--copy-map-library", source, library}, &output), 1);
  EXPECT_TRUE(output.contains(QStringLiteral("不是空图库")) && output.contains(QStringLiteral("图元")))
      << output.toStdString();
  EXPECT_EQ(snapshotOn(adminDb, db::kOfficeMapSchema), copied);
  // A clerk may not make a library in a schema of its own: refused with the server's reason.
  EXPECT_EQ(run(clerk, {"relmor", "--copy-map-library", source, "odbc:clerkcopy"}, &output), 1);
  EXPECT_TRUE(output.contains(QStringLiteral("建立失败! ")) && output.contains(QStringLiteral("permission denied")))
      << output.toStdString();
  adminDb.close();
  server.dropOffice(database, {administrator, clerk});
}
