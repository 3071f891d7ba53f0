#pragma once
// The row stream by which the Jet reader program (jetrows) hands a Jet file to the maintenance tool
// over a pipe: the file's catalogue, or the rows of one of its tables. The reader runs in a process
// of its own, so a damaged file that crashes the Jet library ends that process only; the tool sees
// a stream that stops before its end marker and refuses the file.
//
//   jetrows FILE          writes  magic catalogue end
//   jetrows FILE TABLE    writes  magic { 'R' value... } end
//
// TABLE is the table's place in the catalogue, counted from 0.
//
//   magic      "JETROWS" and the version byte
//   catalogue  count of tables, then per table: name, row count, count of columns, and per column its
//              name and its Jet type (a number, see JetType)
//   end        'E' after a complete stream, 'F' when the file or table could not be read
//   value      a number whose two low bits give the kind: 0 Null; 1 text, its length in bytes in the
//              bits above and the UTF-8 bytes after it; 2 a date, the 8 bytes of a little-endian double
//              after it (days since 1899-12-30, the time of day as the fraction, as Jet stores it)
//   name       a number (the length in bytes) and the UTF-8 bytes
//   number     unsigned, 7 bits a byte, lowest first, the high bit set on every byte but the last
//
// The reader exits with 0 after 'E', 1 after 'F', 2 when its arguments are wrong. A row holds one value
// per column of the catalogue, in column order.

#include <cstdint>
#include <string_view>

namespace jetrows {

constexpr std::string_view kMagic = "JETROWS";
constexpr uint8_t kVersion = 1;

enum Tag : uint8_t { RowTag = 'R', EndTag = 'E', FailTag = 'F' };

enum ValueKind : uint8_t { NullValue = 0, TextValue = 1, DateValue = 2 };
constexpr unsigned kKindBits = 2;

/// Column types by the number a Jet file stores for them.
enum JetType : uint8_t {
  BooleanType = 0x01,
  ByteType = 0x02,
  IntegerType = 0x03,
  LongIntegerType = 0x04,
  MoneyType = 0x05,
  FloatType = 0x06,
  DoubleType = 0x07,
  DateTimeType = 0x08,
  BinaryType = 0x09,
  TextType = 0x0a,
  OleType = 0x0b,
  MemoType = 0x0c,
  RepIdType = 0x0f,
  NumericType = 0x10
};

/// Jet allows no more columns in a table.
constexpr unsigned kMaxColumns = 255;

/// The reader's exit codes.
enum ExitCode : int { ExitComplete = 0, ExitUnreadable = 1, ExitUsage = 2 };

}  // namespace jetrows
