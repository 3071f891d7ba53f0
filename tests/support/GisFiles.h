#pragma once
// Reading back the files that the export writers make: raw bytes, and ogrinfo's full listing of a GIS
// file with its tables read as GBK (an independent reader).

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace test {

/// The whole file; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Makes (or replaces) a file holding the bytes; false when it cannot be written.
inline bool writeFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// The output of "ogrinfo -ro -al -oo ENCODING=CP936 path"; "" when ogrinfo is not on PATH. With
/// `toldGbk` false the encoding is left to the reader (the file's own code-page mark).
inline QString ogrinfoAll(const QString& path, bool toldGbk = true) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
  if (program.isEmpty()) return {};
  QStringList arguments{QStringLiteral("-ro"), QStringLiteral("-al")};
  if (toldGbk) arguments << QStringLiteral("-oo") << QStringLiteral("ENCODING=CP936");
  QProcess process;
  process.start(program, arguments << path);
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace test
