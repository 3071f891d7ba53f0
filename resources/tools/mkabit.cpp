// Writes the pinyin-initials table ABIT.SYS from the Han readings of the Unicode Character Database:
//   mkabit <ABIT.SYS> <Unihan_Readings.txt or Unihan_Readings.txt.bz2>
// Each GB2312 Chinese character (rows B0 to F7) is turned into its code point with iconv; its cell
// receives the first letter of its first Mandarin reading: kMandarin, whose first value is the most
// customary reading in the mainland, else the first reading of kTGHZ2013, kXHC1983 or kHanyuPinyin.
// A polyphonic character therefore has the initial of its customary reading only (行 x, 长 c, 重 z).
// Cells without a character or a reading get the no-initial byte.
#include "common/core/text/AbitTable.h"

#include <iconv.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <cstdio>

namespace {

// The readings file, decompressed when it is a bzip2 file (bzip2, or Python's bz2 module when the
// bzip2 program is missing).
QByteArray readSource(const QString& path, QString* error) {
  if (!path.endsWith(QStringLiteral(".bz2"))) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("cannot read ") + path;
      return {};
    }
    return file.readAll();
  }
  QProcess process;
  if (!QStandardPaths::findExecutable(QStringLiteral("bzip2")).isEmpty()) {
    process.start(QStringLiteral("bzip2"), {QStringLiteral("-dc"), path});
  } else {
    process.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import bz2,sys; sys.stdout.buffer.write(bz2.open(sys.argv[1]).read())"), path});
  }
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    *error = QStringLiteral("cannot decompress ") + path + QStringLiteral(": ") +
             QString::fromLocal8Bit(process.readAllStandardError());
    return {};
  }
  return process.readAllStandardOutput();
}

// The first reading of each field that can give one, by code point.
struct Readings {
  QHash<char32_t, QString> byField[4];  // kMandarin, kTGHZ2013, kXHC1983, kHanyuPinyin
};

const char* const kFields[4] = {"kMandarin", "kTGHZ2013", "kXHC1983", "kHanyuPinyin"};

// The first reading of a field value: "xíng háng" gives xíng, "10019.020:tiàn,tiǎn" gives tiàn.
QString firstReading(const QString& value) {
  QString first = value.section(u' ', 0, 0);
  if (const qsizetype colon = first.indexOf(u':'); colon >= 0) first = first.mid(colon + 1);
  return first.section(u',', 0, 0);
}

Readings parse(const QByteArray& source) {
  Readings readings;
  for (const QByteArray& line : source.split('\n')) {
    if (!line.startsWith("U+")) continue;
    const QList<QByteArray> parts = line.trimmed().split('\t');
    if (parts.size() < 3) continue;
    for (int f = 0; f < 4; ++f) {
      if (parts.at(1) != kFields[f]) continue;
      bool ok = false;
      const char32_t code = parts.at(0).mid(2).toUInt(&ok, 16);
      if (ok) readings.byField[f].insert(code, firstReading(QString::fromUtf8(parts.at(2))));
    }
  }
  return readings;
}

// The code point of a GB2312 character; 0 when the bytes hold none.
char32_t codePoint(iconv_t converter, unsigned char hi, unsigned char lo) {
  char in[2] = {char(hi), char(lo)};
  char32_t out = 0;
  char* inPtr = in;
  size_t inLeft = 2;
  char* outPtr = reinterpret_cast<char*>(&out);
  size_t outLeft = sizeof(out);
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0) return 0;
  return out;
}

// The initial's offset from "a": the reading's first letter without its tone mark (ā gives a, ń n).
int initialOffset(const QString& reading) {
  const QString plain = reading.normalized(QString::NormalizationForm_D);
  if (plain.isEmpty()) return -1;
  const QChar c = plain.at(0).toLower();
  return (c >= u'a' && c <= u'z') ? c.unicode() - u'a' : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkabit <ABIT.SYS> <Unihan_Readings.txt[.bz2]>\n");
    return 2;
  }
  QString error;
  const QByteArray source = readSource(QString::fromLocal8Bit(argv[2]), &error);
  if (source.isEmpty()) {
    std::fprintf(stderr, "mkabit: %s\n", qPrintable(error.isEmpty() ? QStringLiteral("empty readings file") : error));
    return 1;
  }
  const Readings readings = parse(source);
  iconv_t converter = iconv_open("UTF-32LE", "GB2312");
  if (converter == iconv_t(-1)) {
    std::fprintf(stderr, "mkabit: iconv has no GB2312\n");
    return 1;
  }
  QByteArray cells(abit::kFullTableSize, char(abit::kNoInitial));
  int characters = 0;
  int withoutReading = 0;
  for (int cell = 0; cell < abit::kFullTableSize; ++cell) {
    const auto hi = static_cast<unsigned char>(0xB0 + cell / 94);
    const auto lo = static_cast<unsigned char>(0xA1 + cell % 94);
    Q_ASSERT(abit::cellNumber(hi, lo) == cell);
    const char32_t code = codePoint(converter, hi, lo);
    if (code == 0) continue;
    ++characters;
    int offset = -1;
    for (int f = 0; f < 4 && offset < 0; ++f)
      if (const auto it = readings.byField[f].find(code); it != readings.byField[f].end()) offset = initialOffset(*it);
    if (offset < 0) {
      ++withoutReading;
      continue;
    }
    cells[cell] = char(offset);
  }
  iconv_close(converter);
  if (characters == 0) {
    std::fprintf(stderr, "mkabit: no GB2312 character converted\n");
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(cells) != cells.size()) {
    std::fprintf(stderr, "mkabit: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("ABIT.SYS: %d characters, %d without a reading\n", characters, withoutReading);
  return 0;
}
