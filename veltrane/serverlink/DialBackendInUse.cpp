/*
 * Owns the single backend that dialling goes through, built on first use and replaceable while the
 * program runs.
 */
#include "veltrane/serverlink/DialBackendInUse.h"

#include "veltrane/serverlink/PppDialBackend.h"

namespace serverlink {

namespace {
std::unique_ptr<DialBackend>& current() {
  static std::unique_ptr<DialBackend> backend;
  return backend;
}
}  // namespace

DialBackend& dialBackend() {
  if (!current()) current() = std::make_unique<PppDialBackend>();
  return *current();
}

std::unique_ptr<DialBackend> installDialBackend(std::unique_ptr<DialBackend> backend) {
  std::unique_ptr<DialBackend> previous = std::move(current());
  // After a null backend the slot is empty, and the next dialBackend() call fills it with a new
  // PPP backend.
  current() = std::move(backend);
  return previous;
}

}  // namespace serverlink
