// jetrows: reads a Jet file of an old register for the maintenance tool, in a process of its own.
//   jetrows FILE          the catalogue: tables, row counts, columns
//   jetrows FILE TABLE    the rows of the table at that place of the catalogue (from 0)
// The row stream goes to standard output; its format is described in RowStream.h.
#include "relmor/jetrows/JetFile.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

class StandardOutput : public jetrows::ByteSink {
 public:
  bool write(const char* data, size_t size) override { return std::fwrite(data, 1, size, stdout) == size; }
};

std::optional<size_t> tableNumber(const char* text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*text < '0' || *text > '9' || *end != '\0') return std::nullopt;
  return size_t(value);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<size_t> table = argc == 3 ? tableNumber(argv[2]) : std::nullopt;
  if (argc < 2 || argc > 3 || (argc == 3 && !table)) {
    std::fputs("usage: jetrows FILE [TABLE]\n", stderr);
    return jetrows::ExitUsage;
  }
  // Old registers were written on Chinese Windows: Jet 3 text is in the GBK code page.
#ifdef _WIN32
  _putenv_s("MDB_JET3_CHARSET", "CP936");
  _setmode(_fileno(stdout), _O_BINARY);
#else
  setenv("MDB_JET3_CHARSET", "CP936", 1);
#endif
  StandardOutput output;
  jetrows::RowStreamWriter out(output);
  out.magic();
  const std::unique_ptr<jetrows::JetFile> file = jetrows::JetFile::open(argv[1]);
  bool complete = false;
  if (!file)
    out.tag(jetrows::FailTag);
  else
    complete = table ? file->writeRows(*table, out) : file->writeCatalogue(out);
  const bool written = out.flush() && std::fflush(stdout) == 0;
  return complete && written ? jetrows::ExitComplete : jetrows::ExitUnreadable;
}
