#pragma once
// GBK (code page 936), the ANSI code page of the files and field sizes of the system: conversion
// between GBK bytes and text, and the byte length of a text in GBK.
//
// Policy for characters that GBK cannot hold (characters outside GBK such as "𠀀" or "〜", lone
// surrogates): encode() refuses the whole text and names the first such character, so a caller
// never writes a file or value with silently lost characters; ansiByteLen() counts each such
// character (one code point) as the single byte "?" that the old platform wrote in its place.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace gbk {

/// The first character of a text that GBK cannot hold.
struct Unencodable {
  qsizetype index = 0;     // position in the text, in UTF-16 units
  char32_t character = 0;  // the character (a lone surrogate is reported as itself)
};

/// The text in GBK; std::nullopt when a character cannot be held, described in *failure if given.
/// ASCII characters take one byte, "€" one byte (0x80), every other GBK character two.
std::optional<QByteArray> encode(QStringView text, Unencodable* failure = nullptr);

/// Text from GBK bytes. A byte sequence that is not GBK (a stray lead byte, 0xFF) becomes one
/// U+FFFD replacement character per bad byte, so a later encode() of the text fails instead of
/// writing something else.
QString decode(QByteArrayView bytes);

/// AnsiByteLen: the number of bytes of the text in GBK (two per Chinese character, one per ASCII
/// character; one for each character GBK cannot hold). Not limited to 16 bits.
int ansiByteLen(QStringView text);

/// A short description of a character for messages: the character in quotes and its code point,
/// e.g. "“𠀀”(U+20000)".
QString describeCharacter(char32_t character);

}  // namespace gbk
