/*
 * Encodes the values of a row stream as bytes in one buffer, which goes to the sink whenever it
 * has grown large enough; what remains at the end leaves only when the caller flushes.
 */
#include "relmor/jetrows/RowStreamWriter.h"

namespace jetrows {

namespace {
// The buffer goes to the sink once it holds this much.
constexpr size_t kFlushSize = 64 * 1024;
}  // namespace

void RowStreamWriter::magic() {
  bytes(kMagic.data(), kMagic.size());
  byte(kVersion);
}

void RowStreamWriter::number(uint64_t value) {
  // 300 goes out as AC 02: its low seven bits with the high bit set, then 300 >> 7 = 2.
  while (value >= 0x80) {
    byte(uint8_t(value | 0x80));
    value >>= 7;
  }
  byte(uint8_t(value));
}

void RowStreamWriter::name(std::string_view text) {
  number(text.size());
  bytes(text.data(), text.size());
}

void RowStreamWriter::textValue(const char* data, size_t size) {
  number((uint64_t(size) << kKindBits) | TextValue);
  bytes(data, size);
}

void RowStreamWriter::dateValue(const unsigned char* stored) {
  byte(DateValue);
  bytes(reinterpret_cast<const char*>(stored), 8);
}

bool RowStreamWriter::flush() {
  // After one refused write nothing more is sent, but the buffer is still emptied so it cannot
  // grow.
  if (!mFailed && !mBuffer.empty()) mFailed = !mSink.write(mBuffer.data(), mBuffer.size());
  mBuffer.clear();
  return !mFailed;
}

void RowStreamWriter::byte(uint8_t value) {
  mBuffer.push_back(char(value));
  if (mBuffer.size() >= kFlushSize) flush();
}

void RowStreamWriter::bytes(const char* data, size_t size) {
  mBuffer.append(data, size);
  if (mBuffer.size() >= kFlushSize) flush();
}

}  // namespace jetrows
