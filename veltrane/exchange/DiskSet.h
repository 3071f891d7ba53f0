#pragma once
// An export database written over floppy disks: parts of 1,400,000 bytes, the first under the
// chosen name and the others under the same name with the extension "02M", "03M" ..., and beside
// each part a marker "DISK<n>" holding "n/N". The writer asks for each disk and for a disk with room;
// the reader joins a set from the folder of its first part into a scratch file.

#include <QString>

class QWidget;
namespace upgrade {
class RunDisplay;
}

namespace exchange {

class FloppyDrive;

class DiskSet {
 public:
  static constexpr qint64 kPartSize = 1'400'000;
  static constexpr qint64 kLeastFree = 1'440'000;
  static constexpr qint64 kBlock = 4'096;

  DiskSet(FloppyDrive& drive, upgrade::RunDisplay& display, QWidget* parent)
      : mDrive(drive), mDisplay(display), mParent(parent) {}

  /// Writes the database at source over as many disks as it needs, the first part at target. The
  /// user may give up at any prompt; nothing is reported to the caller.
  void split(const QString& source, const QString& target);

  /// Joins the set whose first part is fileName into scratch and returns scratch; returns fileName
  /// itself when its folder holds no DISK1 naming at least one disk, and an empty text when the
  /// user gave up (scratch then removed).
  QString join(const QString& fileName, const QString& scratch);

  /// The number of disks of a database of size bytes; no disk is left empty.
  static int diskCount(qint64 size);
  /// The name of the part on disk n (from 1).
  static QString partName(const QString& target, int n);
  /// The marker of disk n, beside its part.
  static QString markerPath(const QString& target, int n);
  /// The number of disks a marker line names ("1/3" and "3" give 3, "1/x" gives 0).
  static int disksNamedBy(const QString& markerLine);

 private:
  bool askForDisk(int n, int total);
  bool waitForRoom(const QString& part);
  bool writePart(const QString& source, qint64 offset, qint64 length, const QString& part);
  bool writeMarker(const QString& target, int n, int total);
  bool appendPart(const QString& part, const QString& scratch);

  FloppyDrive& mDrive;
  upgrade::RunDisplay& mDisplay;
  QWidget* mParent;
};

}  // namespace exchange
