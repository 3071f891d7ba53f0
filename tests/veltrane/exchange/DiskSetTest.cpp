// Disk sets: the parts and markers written for a database, the prompts of the writer, and the
// reader joining a set back byte for byte or handing a single file back unchanged.
#include "tests/veltrane/exchange/ExchangeFixture.h"

#include "veltrane/exchange/DiskSet.h"

#include <QFile>
#include <QRandomGenerator>

using namespace exchange;

namespace {

// Fixture with two folders, dir for the source and the joined file and floppy standing in for the
// disks, so the parts and markers of a set lie side by side instead of on separate disks.
class DiskSetTest : public ::testing::Test {
 protected:
  // Random bytes make a part that is swapped, repeated or cut short show up in the comparison
  // after the join. A second call with the same name truncates the earlier file.
  QString write(const QString& name, qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) bytes[i] = char(QRandomGenerator::global()->bounded(256));
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
  // A file that cannot be opened reads as empty bytes, so a missing marker fails the comparison
  // with its expected text instead of stopping the test.
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static QByteArray marker(const QString& target, int n) { return read(DiskSet::markerPath(target, n)); }

  QTemporaryDir dir;
  QTemporaryDir floppy;
  ScriptedMessages::Guard scripted;
  FakeFloppyDrive drive;
  upgrade::SilentDisplay display;
  // Built from drive and display, so it has to stay declared below them: members are initialised
  // in declaration order.
  DiskSet set{drive, display, nullptr};
};

TEST_F(DiskSetTest, PartsAndMarkersCoverTheDatabaseAndJoinBackByteForByte) {
  struct Case {
    qint64 size;
    int disks;
    qint64 lastPart;
  };
  // The sizes sit around the 1'400'000 bytes a part holds: one byte more needs a second disk with
  // a part of 1 byte, exactly twice that gives two full parts and no empty third, and 3'000'000
  // leaves 200'000 for the third.
  const Case cases[] = {{1, 1, 1}, {1'400'001, 2, 1}, {2'800'000, 2, 1'400'000}, {3'000'000, 3, 200'000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const QString source = write(QStringLiteral("source.mdb"), c.size);
    const QString target = floppy.filePath(QStringLiteral("exp.mdb"));
    // Cleared so that first() and the count below speak of this case's prompts and not of the
    // previous one's.
    scripted.messages.shown.clear();
    set.split(source, target);
    EXPECT_EQ(scripted.messages.texts().first(),
              QStringLiteral("数据库导出需要%1张软盘，\n\r   请插入第一张格式化空盘到驱动器!").arg(c.disks));
    EXPECT_EQ(scripted.messages.shown.size(), c.disks);  // one prompt per disk
    // One arg() fills both places of %1, so the last marker of a set of three is expected to read
    // "3/3" and a line end.
    EXPECT_EQ(marker(target, c.disks), QStringLiteral("%1/%1\r\n").arg(c.disks).toLatin1());
    EXPECT_EQ(QFile(DiskSet::partName(target, c.disks)).size(), c.lastPart);
    const QString joined = set.join(target, dir.filePath(QStringLiteral("joined.mdb")));
    EXPECT_EQ(read(joined), read(source));
    // The cases share one target name, so the parts and markers go before the next case, which
    // then starts as on empty disks.
    for (int n = 1; n <= c.disks; ++n) {
      QFile::remove(DiskSet::partName(target, n));
      QFile::remove(DiskSet::markerPath(target, n));
    }
  }
  // The disk number replaces the extension, padded to two digits; from 100 on it takes three and
  // is not cut.
  EXPECT_EQ(DiskSet::partName(QStringLiteral("/f/exp.mdb"), 2), "/f/exp.02M");
  EXPECT_EQ(DiskSet::partName(QStringLiteral("/f/exp.mdb"), 12), "/f/exp.12M");
  EXPECT_EQ(DiskSet::partName(QStringLiteral("/f/exp.mdb"), 100), "/f/exp.100M");
}

TEST_F(DiskSetTest, ADiskWithoutRoomOrNotReadyIsAskedAboutAgain) {
  // Three asks: not ready, one byte short, and exactly enough. The source has 10 bytes, so the
  // limit of 1'440'000 applies to the disk and not to the size of the file.
  drive.free = {std::nullopt, qint64(1'439'999), qint64(1'440'000)};
  const QString source = write(QStringLiteral("source.mdb"), 10);
  const QString target = floppy.filePath(QStringLiteral("exp.mdb"));
  set.split(source, target);
  EXPECT_EQ(scripted.messages.texts(), QStringList({"数据库导出需要1张软盘，\n\r   请插入第一张格式化空盘到驱动器!",
                                                    "磁盘未准备好,重试?", "该磁盘空间不足或有损坏,换盘重试?"}));
  EXPECT_EQ(read(target), read(source));
}

TEST_F(DiskSetTest, CancelAtTheFirstPromptWritesNothing) {
  scripted.messages.answers = {ui::MsgAnswer::Cancel};
  const QString target = floppy.filePath(QStringLiteral("exp.mdb"));
  set.split(write(QStringLiteral("source.mdb"), 10), target);
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_FALSE(QFile::exists(DiskSet::markerPath(target, 1)));
}

TEST_F(DiskSetTest, TheReaderCountsDisksFromTheFirstMarker) {
  // The count is the number after the slash, or the whole text when there is no slash. What
  // follows a comma is dropped, and text that is no number gives 0.
  EXPECT_EQ(DiskSet::disksNamedBy("1/3"), 3);
  EXPECT_EQ(DiskSet::disksNamedBy("3"), 3);
  EXPECT_EQ(DiskSet::disksNamedBy("1/x"), 0);
  EXPECT_EQ(DiskSet::disksNamedBy("1/2,more"), 2);

  const QString file = write(QStringLiteral("single.mdb"), 100);
  const QString scratch = dir.filePath(QStringLiteral("scratch.mdb"));
  EXPECT_EQ(set.join(file, scratch), file);  // no DISK1: the file itself
  EXPECT_FALSE(QFile::exists(scratch));

  // A set of three whose second part is missing: Cancel at its prompt gives up.
  QFile marker(DiskSet::markerPath(file, 1));
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.write("1/3\r\n");
  // Closing writes the buffered marker out, so that join, which opens the file by its path, finds
  // the count of three.
  marker.close();
  scripted.messages.answers = {ui::MsgAnswer::Cancel};
  EXPECT_EQ(set.join(file, scratch), QString());
  EXPECT_EQ(scripted.messages.texts().last(), "请插入第2张软盘到驱动器中!");
  EXPECT_FALSE(QFile::exists(scratch));
}

}  // namespace
