/*
 * Reads and writes whole GBK text files as lists of lines. Reading loads all the bytes, decodes
 * them and splits the text. Both writers first encode every line into one buffer and open the file
 * only when that succeeded, so an unencodable character leaves the disk untouched.
 */
#include "common/core/text/TextFile.h"

#include "common/core/text/Gbk.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace TextFile {

namespace {

Result failure(Status status, const QString& message) {
  return Result{status, message, 0, 0};
}

QString nativePath(const QString& path) {
  return QDir::toNativeSeparators(path);
}

// Splits text at CR LF, CR or LF; a line end at the very end starts no further line.
QStringList splitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    // Two line ends in a row append an empty string, so blank lines keep their place.
    lines.append(text.sliced(start, i - start));
    // CR LF counts as one end: in "a\r\nb" the CR at 1 moves i on to the LF at 2 and start becomes
    // 3. Without the skip the LF would add an empty line.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.append(text.sliced(start));
  return lines;
}

// The lines in GBK, each ended by CR LF, or the failure naming the first character GBK cannot hold.
Result encodeLines(const QString& path, const QStringList& lines, QByteArray& bytes) {
  // On failure bytes still holds the lines encoded so far, so a caller must return before using
  // it.
  for (qsizetype i = 0; i < lines.size(); ++i) {
    gbk::Unencodable bad;
    const std::optional<QByteArray> encoded = gbk::encode(lines[i], &bad);
    if (!encoded) {
      const int lineNo = int(i + 1);
      const QString message = QStringLiteral("文件“%1”第%2行的字符%3不能以GBK编码保存，文件未写入。")
                                  .arg(nativePath(path))
                                  .arg(lineNo)
                                  .arg(gbk::describeCharacter(bad.character));
      return Result{Status::Unencodable, message, lineNo, bad.character};
    }
    bytes += *encoded;
    bytes += "\r\n";
  }
  return {};
}

}  // namespace

ReadResult readLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {
        {},
        failure(Status::OpenFailed, QStringLiteral("无法打开文件“%1”：%2").arg(nativePath(path), file.errorString()))};
  const QByteArray bytes = file.readAll();
  // readAll() returns no error of its own; a read that broke off shows only here.
  if (file.error() != QFileDevice::NoError)
    return {
        {},
        failure(Status::OpenFailed, QStringLiteral("无法读取文件“%1”：%2").arg(nativePath(path), file.errorString()))};
  return {splitLines(gbk::decode(bytes)), {}};
}

Result writeLines(const QString& path, const QStringList& lines) {
  QByteArray bytes;
  if (Result encoded = encodeLines(path, lines, bytes); !encoded.ok()) return encoded;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return failure(Status::OpenFailed,
                   QStringLiteral("无法创建文件“%1”：%2").arg(nativePath(path), file.errorString()));
  // The target changes only at commit(). After a short write commit() is skipped, and QSaveFile
  // discards its temporary file when destroyed.
  if (file.write(bytes) != bytes.size() || !file.commit())
    return failure(Status::WriteFailed,
                   QStringLiteral("写入文件“%1”失败：%2").arg(nativePath(path), file.errorString()));
  return {};
}

Result appendLines(const QString& path, const QStringList& lines) {
  QByteArray bytes;
  if (Result encoded = encodeLines(path, lines, bytes); !encoded.ok()) return encoded;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
    return failure(Status::OpenFailed,
                   QStringLiteral("无法打开文件“%1”：%2").arg(nativePath(path), file.errorString()));
  // write() may only fill QFile's buffer; flush() hands the bytes to the system, so that a full
  // disk can show up in the result.
  const bool written = file.write(bytes) == bytes.size() && file.flush();
  file.close();
  if (!written || file.error() != QFileDevice::NoError)
    return failure(Status::WriteFailed,
                   QStringLiteral("写入文件“%1”失败：%2").arg(nativePath(path), file.errorString()));
  return {};
}

}  // namespace TextFile
