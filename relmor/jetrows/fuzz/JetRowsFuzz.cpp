// The fuzz target of the Jet reader: a file's bytes go through what the reader program does with
// them when the maintenance tool reads a file, the catalogue and then the rows of every table, each
// from a fresh opening. The streams go nowhere.
#include "relmor/jetrows/JetFile.h"

#include <cstdlib>

namespace {

// libmdb takes a value buffer of the bind size for every value it reads: smaller than the reader's
// own keeps the sanitizer's allocator quick. Longer than any text a page of the inputs can hold.
constexpr size_t kBindSize = 8 * 1024;

class Discard : public jetrows::ByteSink {
 public:
  bool write(const char*, size_t) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("MDB_JET3_CHARSET", "CP936", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Discard sink;
  jetrows::RowStreamWriter out(sink);
  const std::unique_ptr<jetrows::JetFile> file = jetrows::JetFile::openBytes(data, size, kBindSize);
  if (!file || !file->writeCatalogue(out)) return 0;
  for (size_t table = 0; table < file->tableCount(); ++table) {
    const std::unique_ptr<jetrows::JetFile> again = jetrows::JetFile::openBytes(data, size, kBindSize);
    if (again) again->writeRows(table, out);
  }
  return 0;
}
