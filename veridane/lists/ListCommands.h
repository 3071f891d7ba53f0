#pragma once
// Installs the project finder behind the check list's 项目定位.

namespace lists {

void installProjectFinder();

}  // namespace lists
