#pragma once
// Opens the reader that fits a source file of the maintenance tool: a database file of this system
// or a genuine Jet file.

#include "common/core/upgrade/SourceReader.h"

namespace relmor {

/// Opens the reader for the file's format. A database file opens with the password (and fails on a
/// wrong one); a Jet file ignores it, as the Jet reader checks none. The failure when the file cannot
/// be opened or has no known format.
upgrade::OpenedReader openSourceReader(const QString& path, const QString& password);

}  // namespace relmor
