#pragma once
// Encodes the row stream of the Jet reader (see RowStream.h) into a buffer that goes to its sink in
// large pieces.

#include "relmor/jetrows/RowStream.h"

#include <cstddef>
#include <string>

namespace jetrows {

/// Where a stream goes: the reader's standard output, or nowhere (the fuzz target).
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// False when the bytes cannot be written (the reading end has gone).
  virtual bool write(const char* data, size_t size) = 0;
};

class RowStreamWriter {
 public:
  explicit RowStreamWriter(ByteSink& sink) : mSink(sink) {}

  void magic();
  void tag(Tag tag) { byte(uint8_t(tag)); }
  void number(uint64_t value);
  /// A name: its length and its UTF-8 bytes.
  void name(std::string_view text);
  void nullValue() { byte(NullValue); }
  void textValue(const char* data, size_t size);
  /// A date as Jet stores it: the 8 bytes of a little-endian double.
  void dateValue(const unsigned char* stored);

  /// Hands what is buffered to the sink; false when the sink refused bytes, now or before.
  bool flush();
  bool ok() const { return !mFailed; }

 private:
  void byte(uint8_t value);
  void bytes(const char* data, size_t size);

  ByteSink& mSink;
  std::string mBuffer;
  bool mFailed = false;
};

}  // namespace jetrows
