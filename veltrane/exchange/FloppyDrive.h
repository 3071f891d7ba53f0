#pragma once
// The floppy drive an export may be written to: a target on drive A: or B: (Windows), or on a
// mounted removable volume of at most 2.88 MB, is a floppy target; before each part of a disk set
// the drive is asked for its free space. Tests put a drive of their own in its place.

#include <QString>
#include <optional>

namespace exchange {

class FloppyDrive {
 public:
  virtual ~FloppyDrive() = default;
  /// True when the path lies on a floppy-sized removable medium.
  virtual bool isFloppyTarget(const QString& path) const = 0;
  /// The free bytes of the medium holding the path; nothing when the drive is not ready.
  virtual std::optional<qint64> freeBytes(const QString& path) const = 0;
};

/// The drives of this machine, asked through QStorageInfo.
class SystemFloppyDrive : public FloppyDrive {
 public:
  bool isFloppyTarget(const QString& path) const override;
  std::optional<qint64> freeBytes(const QString& path) const override;
};

}  // namespace exchange
