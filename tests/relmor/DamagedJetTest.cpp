// Damaged Jet files and failing readers: a file that crashes libmdb, or whose column table is
// corrupt, is refused as a damaged file (never as a wrong password) while the tool goes on; a reader
// that dies, hangs, fails or talks nonsense in the middle of a table ends that read with a failure;
// a file whose damaged pages lose rows without a failure of the read, or whose catalogue counts the
// rows of a table wrong (none, or fewer than it holds), is refused by the conversion, which reads
// every table and compares the rows it received with the catalogue's count, and nothing is kept.
#include "RelmorFixture.h"
#include "relmor/MAINTEN.h"
#include "relmor/jetrows/JetFile.h"
#include "relmor/run/ConversionRun.h"
#include "relmor/run/KindDetection.h"
#include "relmor/source/JetRowsProcess.h"
#include "relmor/source/OpenSourceReader.h"
#include "resources/tools/jet/JetFileWriter.h"
#include "support/Reads.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

using namespace relmor;

namespace {

const char* const kDamagedFiles[] = {"crash-mdb-catalog.mdb", "crash-mdb-columns-null-sig.mdb"};
// Copies of a register of 60 rights (60 archive rows) with damaged pages: the reader passes over rows
// without a failure. Each with the table that loses rows and what arrives of it.
const struct {
  const char* name;
  const char* table;
  int received;
} kRowsLostFiles[] = {
    {"00007-data.mdb", "采矿申请登记", 52},
    {"00016-zero.mdb", "项目档案", 48},
    {"00017-zero.mdb", "采矿申请登记", 52},
};

// A Jet file of a register whose 采矿申请登记 holds `rows` rights while its catalogue counts
// `counted`: the count in the table's definition page (the file's one user table) overwritten.
void writeMiscountedRegister(const QString& path, int rows, quint32 counted) {
  {
    JetFileWriter writer(path);
    ASSERT_TRUE(writer.beginTable(
        "采矿申请登记", {{"申请序号", JetFileWriter::Type::Long}, {"矿山名称", JetFileWriter::Type::Text, 40}}));
    for (int i = 1; i <= rows; ++i) ASSERT_TRUE(writer.addRow({i, QString("第%1号矿").arg(i)}));
    ASSERT_TRUE(writer.finish()) << writer.errorText().toStdString();
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  QByteArray bytes = file.readAll();
  constexpr int kPage = 4096;
  constexpr int kRowCountOffset = 16;
  int definitions = 0;
  for (qsizetype page = 0; page + kPage <= bytes.size(); page += kPage) {
    // A table definition (0x02 0x01) of a user table ('N' at 40; the catalogue's own is 'S').
    if (bytes[page] != 0x02 || bytes[page + 1] != 0x01 || bytes[page + 40] != 'N') continue;
    for (int i = 0; i < 4; ++i) bytes[page + kRowCountOffset + i] = char((counted >> (8 * i)) & 0xff);
    ++definitions;
  }
  ASSERT_EQ(definitions, 1);
  ASSERT_TRUE(file.seek(0));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QString damagedFile(const char* name) {
  return TempProgramFolder::fixturesFolder() + QStringLiteral("/damaged-mdb/") + name;
}

QString rowsLostFile(const char* name) {
  return TempProgramFolder::fixturesFolder() + QStringLiteral("/damaged-mdb-rows-lost/") + name;
}

// A conversion of the source into the target as the window runs it, the kind confirmed.
RunOutcome convertConfirmed(const QString& source, const QString& target, RecordingDisplay& display) {
  Detection detection;
  QString s = source;
  QString t = target;
  if (!Check_Input(nullptr, s, t, {}, detection)) return RunOutcome::Failed;
  return ConversionRun(nullptr, display).Convert_DB({s, t, {}, false, true}, detection);
}

class CollectingSink : public jetrows::ByteSink {
 public:
  bool write(const char* data, size_t size) override {
    bytes.append(data, qsizetype(size));
    return true;
  }
  QByteArray bytes;
};

// A Jet file of one table of many rows.
QString writeRowsFile(const QString& path, int rows) {
  JetFileWriter writer(path);
  EXPECT_TRUE(
      writer.beginTable("许多行", {{"序号", JetFileWriter::Type::Long}, {"名称", JetFileWriter::Type::Text, 40}}));
  for (int i = 1; i <= rows; ++i) EXPECT_TRUE(writer.addRow({i, QString("第%1行矿山").arg(i)}));
  EXPECT_TRUE(writer.finish()) << writer.errorText().toStdString();
  return path;
}

// A reader program that reads the catalogue with the real one and runs its own command for rows.
class FakeReader {
 public:
  explicit FakeReader(const QString& rowsCommand) {
    const QString path = mFolder.filePath("jetrows");
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nREAL='%1'\nif [ $# -lt 2 ]; then exec \"$REAL\" \"$1\"; fi\n%2\n")
                     .arg(stagedJetReader(), rowsCommand)
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    JetRowsProcess::setProgram(path);
  }
  ~FakeReader() {
    JetRowsProcess::setProgram(stagedJetReader());
    JetRowsProcess::setSilenceLimit(30000);
  }

 private:
  QTemporaryDir mFolder;
};

TEST(DamagedJetFile, IsRefusedAsAFileThatCannotBeOpened) {
  for (const char* name : kDamagedFiles) {
    const upgrade::OpenedReader opened = openSourceReader(damagedFile(name), {});
    EXPECT_EQ(*opened, nullptr) << name;
    EXPECT_FALSE(opened.ok()) << name;
    ScriptedMessages::Guard messages;
    Detection detection;
    EXPECT_FALSE(Detect_DB_Kind(nullptr, damagedFile(name), {}, detection)) << name;
    EXPECT_EQ(messages.messages.texts(), QStringList{upgrade::RunErrors::damagedFileText()}) << name;
  }
}

TEST(DamagedJetFile, TheWindowRefusesItAndStaysOpenForTheNextFile) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.copyStaged("采矿权.SYS"));
  ScriptedMessages::Guard messages;
  MAINTEN window;
  window.show();
  const QString status = window.Label2->text();
  window.Label2->setText("转换成功!");  // the outcome of an earlier run
  for (const char* name : kDamagedFiles) {
    window.Text1[0]->setText(damagedFile(name));
    window.Text1[1]->setText(folder.filePath("new.MDB"));
    window.Command2[0]->click();
    EXPECT_TRUE(window.isVisible()) << name;
    EXPECT_EQ(window.Label2->text(), status) << name;
  }
  EXPECT_EQ(messages.messages.texts(), QStringList(2, upgrade::RunErrors::damagedFileText()));
  EXPECT_FALSE(QFile::exists(folder.filePath("new.MDB")));

  // A sound Jet file converts in the same window afterwards.
  {
    JetFileWriter writer(folder.filePath("sound.mdb"));
    ASSERT_TRUE(writer.beginTable("采矿申请登记", {{"申请序号", JetFileWriter::Type::Long}}));
    ASSERT_TRUE(writer.addRow({7}));
    ASSERT_TRUE(writer.finish());
  }
  window.Text1[0]->setText(folder.filePath("sound.mdb"));
  window.Command2[0]->click();
  EXPECT_EQ(window.Label2->text(), "转换成功!");
  db::Connection target;
  ASSERT_TRUE(target.openFile(folder.filePath("new.MDB")));
  EXPECT_EQ(readValue(target.scalar("select 申请序号 from 采矿申请登记")).toInt(), 7);
}

TEST(DamagedJetFile, ACorruptColumnTableFailsCleanlyInsideTheReader) {
  // libmdb reads this file's catalogue but not the table's columns: the reader's own checks refuse it.
  const std::unique_ptr<jetrows::JetFile> file =
      jetrows::JetFile::open(QFile::encodeName(damagedFile("crash-mdb-columns-null-sig.mdb")).constData());
  ASSERT_TRUE(file);
  CollectingSink sink;
  jetrows::RowStreamWriter out(sink);
  EXPECT_FALSE(file->writeCatalogue(out));
  EXPECT_FALSE(file->writeRows(0, out));
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(sink.bytes, QByteArray("FF"));
}

TEST(DamagedJetFile, RowsDifferingFromTheCatalogueRefuseTheConversionAndNothingIsKept) {
  // Each source with the table whose rows differ, what the catalogue counts and what arrives.
  struct Damaged {
    std::string name;
    const char* table;
    int catalogued;
    int received;
    std::function<void(const QString& path)> write;
  };
  std::vector<Damaged> sources;
  for (const auto& lost : kRowsLostFiles)
    sources.push_back({lost.name, lost.table, 60, lost.received, [name = lost.name](const QString& path) {
                         ASSERT_TRUE(QFile::copy(rowsLostFile(name), path));
                       }});
  // A catalogue that counts no row of a table (whose copy was once passed over), and one that counts
  // fewer rows than the reader gives.
  for (const quint32 counted : {0u, 29u})
    sources.push_back({"catalogue counts " + std::to_string(counted), "采矿申请登记", int(counted), 30,
                       [counted](const QString& path) { writeMiscountedRegister(path, 30, counted); }});
  for (const Damaged& damaged : sources) {
    const char* name = damaged.name.c_str();
    TempProgramFolder folder;
    ASSERT_TRUE(folder.copyStaged("采矿权.SYS"));
    const QString source = folder.filePath("old.mdb");
    damaged.write(source);
    const QString target = folder.filePath("target.MDB");
    ASSERT_TRUE(makeDatabaseFile(target, {"create table 旧目标 (a integer)"}));
    for (const QString& to : {target, source}) {  // the source itself may be the target
      const QByteArray sourceBefore = fileBytes(source);
      const QByteArray targetBefore = fileBytes(to);
      ScriptedMessages::Guard messages;
      RecordingDisplay display;
      EXPECT_EQ(convertConfirmed(source, to, display), RunOutcome::SourceDamaged) << name;
      // The refusal is the last word: no table or step after it runs.
      EXPECT_EQ(
          messages.messages.texts().last(),
          upgrade::RunErrors::rowCountText(QString::fromUtf8(damaged.table), damaged.catalogued, damaged.received))
          << name;
      EXPECT_EQ(messages.messages.texts().filter("源数据库文件已损坏").size(), 1) << name;
      EXPECT_FALSE(messages.messages.texts().contains("数据库与矿业权数据库格式不符...")) << name;
      EXPECT_EQ(display.statuses.last(), ConversionRun::damagedText(false)) << name;
      EXPECT_FALSE(display.statuses.contains("转换成功!")) << name;
      EXPECT_EQ(fileBytes(source), sourceBefore) << name;
      EXPECT_EQ(fileBytes(to), targetBefore) << name;
      EXPECT_EQ(QDir(folder.path()).entryList({"KYQRELMOR*"}), QStringList{}) << name;
    }
  }
}

TEST(DamagedJetFile, AReaderThatDiesInATableRefusesTheConversionAsDamaged) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.copyStaged("采矿权.SYS"));
  const QString source = folder.filePath("old.mdb");
  {
    JetFileWriter writer(source);
    ASSERT_TRUE(writer.beginTable("采矿申请登记", {{"申请序号", JetFileWriter::Type::Long}}));
    for (int i = 1; i <= 3000; ++i) ASSERT_TRUE(writer.addRow({i}));
    ASSERT_TRUE(writer.finish());
  }
  FakeReader reader("\"$REAL\" \"$1\" \"$2\" | head -c 2000; kill -KILL $$");
  ScriptedMessages::Guard messages;
  RecordingDisplay display;
  EXPECT_EQ(convertConfirmed(source, folder.filePath("new.MDB"), display), RunOutcome::SourceDamaged);
  EXPECT_EQ(messages.messages.texts().last(), upgrade::RunErrors::unreadableTableText("采矿申请登记"));
  EXPECT_FALSE(QFile::exists(folder.filePath("new.MDB")));
}

TEST(DamagedJetFile, TheWindowsStatusLineTellsTheRefusalNotTheRunBefore) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.copyStaged("采矿权.SYS"));
  {
    JetFileWriter writer(folder.filePath("sound.mdb"));
    ASSERT_TRUE(writer.beginTable("采矿申请登记", {{"申请序号", JetFileWriter::Type::Long}}));
    ASSERT_TRUE(writer.addRow({7}));
    ASSERT_TRUE(writer.finish());
  }
  ScriptedMessages::Guard messages;
  MAINTEN window;
  window.show();
  window.Text1[1]->setText(folder.filePath("new.MDB"));
  window.Text1[0]->setText(folder.filePath("sound.mdb"));
  window.Command2[0]->click();
  ASSERT_EQ(window.Label2->text(), "转换成功!");
  const QByteArray converted = fileBytes(folder.filePath("new.MDB"));
  window.Text1[0]->setText(rowsLostFile("00007-data.mdb"));
  window.Command2[0]->click();
  EXPECT_EQ(window.Label2->text(), ConversionRun::damagedText(false));
  EXPECT_TRUE(messages.messages.texts().last().startsWith(QStringLiteral("源数据库文件已损坏：表 [")));
  EXPECT_EQ(fileBytes(folder.filePath("new.MDB")), converted);
}

TEST(JetReaderProcess, AReaderThatFailsMidTableEndsTheReadWithAFailure) {
  TempProgramFolder folder;
  const QString path = writeRowsFile(folder.filePath("rows.mdb"), 3000);
  const struct {
    const char* what;
    const char* command;
  } cases[] = {
      {"dies", "\"$REAL\" \"$1\" \"$2\" | head -c 20000; kill -KILL $$"},
      {"hangs", "\"$REAL\" \"$1\" \"$2\" | head -c 20000; exec sleep 30"},
      {"exits with a failure", "\"$REAL\" \"$1\" \"$2\"; exit 1"},
      {"writes a row past the end", "\"$REAL\" \"$1\" \"$2\"; printf R"},
      {"writes a value of no kind", "printf 'JETROWS\\001R\\003'"},
      {"writes a text longer than the stream", "printf 'JETROWS\\001R\\375\\377\\003abc'"},
      {"writes another version", "printf 'JETROWS\\002E'"},
  };
  for (const auto& c : cases) {
    FakeReader reader(QString::fromUtf8(c.command));
    JetRowsProcess::setSilenceLimit(500);
    const upgrade::OpenedReader opened = openSourceReader(path, {});
    const std::unique_ptr<upgrade::SourceReader>& source = *opened;
    ASSERT_TRUE(source) << opened.error().message.toStdString();
    int visited = 0;
    const db::DbResult read = source->forEachRow("许多行", [&](const db::Record&) {
      ++visited;
      return true;
    });
    EXPECT_FALSE(read.ok) << c.what;
    EXPECT_TRUE(read.message.contains(path)) << c.what;
    EXPECT_LE(visited, 3000) << c.what;
  }
}

TEST(JetReaderProcess, AReadStoppedEarlyAndAMissingReader) {
  TempProgramFolder folder;
  const QString path = writeRowsFile(folder.filePath("rows.mdb"), 3000);
  const upgrade::OpenedReader opened = openSourceReader(path, {});
  const std::unique_ptr<upgrade::SourceReader>& source = *opened;
  ASSERT_TRUE(source) << opened.error().message.toStdString();
  int visited = 0;
  EXPECT_TRUE(source->forEachRow("许多行", [&](const db::Record&) { return ++visited < 2; }));
  EXPECT_EQ(visited, 2);
  EXPECT_EQ(source->rowCount("许多行"), 3000);

  JetRowsProcess::setProgram(folder.filePath("no-such-reader"));
  EXPECT_FALSE(source->forEachRow("许多行", [](const db::Record&) { return true; }));
  const upgrade::OpenedReader without = openSourceReader(path, {});
  EXPECT_EQ(*without, nullptr);
  EXPECT_FALSE(without.ok());
  JetRowsProcess::setProgram(stagedJetReader());
}

}  // namespace
