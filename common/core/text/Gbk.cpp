#include "common/core/text/Gbk.h"

#include <iconv.h>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <type_traits>

namespace gbk {

namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* kHostUtf16 = "UTF-16LE";
#else
constexpr const char* kHostUtf16 = "UTF-16BE";
#endif
constexpr const char* kGbk = "GBK";

struct IconvCloser {
  void operator()(iconv_t handle) const { iconv_close(handle); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

IconvHandle openIconv(const char* to, const char* from) {
  const iconv_t handle = iconv_open(to, from);
  if (handle == reinterpret_cast<iconv_t>(-1)) qFatal("iconv cannot convert from %s to %s", from, to);
  return IconvHandle(handle);
}

// This thread's converter to GBK or from it, opened once (opening one costs more than converting a
// field) and set back to its initial state for each use.
iconv_t converter(bool toGbk) {
  thread_local const IconvHandle toGbkHandle = openIconv(kGbk, kHostUtf16);
  thread_local const IconvHandle fromGbkHandle = openIconv(kHostUtf16, kGbk);
  const iconv_t handle = toGbk ? toGbkHandle.get() : fromGbkHandle.get();
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  return handle;
}

// The code point at a position of UTF-16 text and the number of units it takes (a surrogate pair
// takes two; a lone surrogate is returned as itself).
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype index) {
  const QChar c = text[index];
  if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
    return {QChar::surrogateToUcs4(c, text[index + 1]), 2};
  return {c.unicode(), 1};
}

// Runs iconv over the whole input. At input it cannot convert, `onBadInput(offset)` is called with
// the byte offset into the input; it appends its replacement to `out` and returns how many input
// bytes to skip, or 0 to give up.
template <typename OnBadInput>
bool convert(iconv_t handle, QByteArrayView input, QByteArray& out, OnBadInput onBadInput) {
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = std::size_t(input.size());
  qsizetype used = 0;
  out.resize(input.size() * 2 + 16);
  while (inLeft > 0) {
    char* outPtr = out.data() + used;
    std::size_t outLeft = std::size_t(out.size() - used);
    const std::size_t result = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
    used = outPtr - out.data();
    if (result != std::size_t(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    if (errno != EILSEQ && errno != EINVAL) return false;
    out.resize(used);
    const qsizetype skip = onBadInput(in - input.data());
    if (skip <= 0) return false;
    in += skip;
    inLeft -= std::size_t(skip);
    used = out.size();
    out.resize(used + qsizetype(inLeft) * 2 + 16);
  }
  out.resize(used);
  return true;
}

QByteArrayView utf16Bytes(QStringView text) {
  return QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

}  // namespace

std::optional<QByteArray> encode(QStringView text, Unencodable* failure) {
  QByteArray out;
  const bool ok = convert(converter(true), utf16Bytes(text), out, [&](qsizetype offset) -> qsizetype {
    if (failure) {
      failure->index = offset / 2;
      failure->character = codePointAt(text, failure->index).first;
    }
    return 0;
  });
  if (!ok) return std::nullopt;
  return out;
}

QString decode(QByteArrayView bytes) {
  QByteArray out;
  convert(converter(false), bytes, out, [&](qsizetype) -> qsizetype {
    const char16_t replacement = QChar::ReplacementCharacter;
    out.append(reinterpret_cast<const char*>(&replacement), 2);
    return 1;
  });
  return QString(reinterpret_cast<const QChar*>(out.constData()), out.size() / 2);
}

int ansiByteLen(QStringView text) {
  if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) return int(text.size());
  QByteArray out;
  convert(converter(true), utf16Bytes(text), out, [&](qsizetype offset) -> qsizetype {
    out.append('?');
    return codePointAt(text, offset / 2).second * 2;
  });
  return int(out.size());
}

QString describeCharacter(char32_t character) {
  const QString code = QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
  if (QChar::isSurrogate(character) || character < 0x20) return code;
  return QStringLiteral("“%1”(%2)").arg(QString::fromUcs4(&character, 1), code);
}

}  // namespace gbk
