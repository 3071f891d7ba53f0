#pragma once
// The dial-up backend the program dials through: the PPP backend unless a test installed another.

#include "veltrane/serverlink/DialBackend.h"

#include <memory>

namespace serverlink {

/// The backend in use (the PPP backend unless one was installed).
DialBackend& dialBackend();
/// Installs a backend (tests); nullptr restores the PPP backend. Returns the previous one.
std::unique_ptr<DialBackend> installDialBackend(std::unique_ptr<DialBackend> backend);

}  // namespace serverlink
