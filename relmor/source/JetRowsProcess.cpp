/*
 * Runs the reader program as a child process and decodes its output piece by piece. Every read
 * goes through fill, which waits until enough unread bytes lie in mBuffer behind mPosition, and
 * the read then moves mPosition on. A caller starts the process, reads up to the end tag and then
 * asks finishedCleanly. The program path and the silence limit are shared by all objects.
 */
#include "relmor/source/JetRowsProcess.h"

#include "common/core/runtime/ProgramFolder.h"
#include "relmor/jetrows/RowStream.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace relmor {

namespace {

QString& programOverride() {
  static QString path;
  return path;
}

int& silenceLimit() {
  static int msecs = 30000;
  return msecs;
}

QString programFileName() {
#ifdef Q_OS_WIN
  return QStringLiteral("jetrows.exe");
#else
  return QStringLiteral("jetrows");
#endif
}

// No name, text or count in a stream comes near this; more means the stream is not one.
constexpr quint64 kMaxLength = 16 * 1024 * 1024;

}  // namespace

QString JetRowsProcess::program() {
  if (!programOverride().isEmpty()) return programOverride();
  const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + programFileName();
  return QFileInfo::exists(beside) ? beside : ProgramFolder::filePath(programFileName());
}

void JetRowsProcess::setProgram(const QString& path) {
  programOverride() = path;
}

void JetRowsProcess::setSilenceLimit(int msecs) {
  silenceLimit() = msecs;
}

JetRowsProcess::~JetRowsProcess() {
  stop();
}

bool JetRowsProcess::start(const QString& file, int table) {
  QStringList arguments{file};
  if (table >= 0) arguments << QString::number(table);
  mProcess.setProgram(program());
  mProcess.setArguments(arguments);
  mProcess.setStandardInputFile(QProcess::nullDevice());
  mProcess.setStandardErrorFile(QProcess::nullDevice());
  mProcess.start(QIODevice::ReadOnly);
  if (!mProcess.waitForStarted()) return false;
  const char* magic = nullptr;
  quint8 version = 0;
  const auto expected = jetrows::kMagic;
  // The magic is compared before the version is read, because that next read may move the buffer
  // under the pointer.
  return readBytes(qsizetype(expected.size()), magic) && std::string_view(magic, expected.size()) == expected &&
         readByte(version) && version == jetrows::kVersion;
}

bool JetRowsProcess::fill(qsizetype size) {
  while (buffered() < size) {
    // Unread bytes move to the front before more are added, so consumed ones do not pile up. With
    // 10 bytes held and mPosition at 7, the last 3 move to the start. This is what ends the life
    // of a pointer given out by readBytes.
    if (mPosition > 0) {
      const qsizetype rest = buffered();
      std::memmove(mBuffer.data(), mBuffer.constData() + mPosition, size_t(rest));
      mBuffer.resize(rest);
      mPosition = 0;
    }
    if (readAvailable()) continue;
    // Tested only after readAvailable found nothing, since a reader that has ended may have left
    // bytes still to be fetched.
    if (mProcess.state() == QProcess::NotRunning) return false;
    // The wait also fails when the reader exits, which is no hang; the loop then turns once more
    // to collect its last bytes.
    if (!mProcess.waitForReadyRead(silenceLimit()) && mProcess.state() != QProcess::NotRunning) {
      stop();  // silent too long: hung
      return false;
    }
  }
  return true;
}

// What the reader has sent goes straight to the end of the buffer, which keeps its capacity.
bool JetRowsProcess::readAvailable() {
  const qint64 available = mProcess.bytesAvailable();
  if (available <= 0) return false;
  const qsizetype held = mBuffer.size();
  mBuffer.resize(held + qsizetype(available));
  const qint64 read = mProcess.read(mBuffer.data() + held, available);
  // Cuts the buffer back to what really arrived; a read error (-1) counts as no bytes.
  mBuffer.resize(held + qsizetype(std::max<qint64>(read, 0)));
  return read > 0;
}

bool JetRowsProcess::readByte(quint8& value) {
  if (!fill(1)) return false;
  value = quint8(mBuffer.at(mPosition++));
  return true;
}

bool JetRowsProcess::readNumber(quint64& value) {
  value = 0;
  // AC 02 gives 44 + (2 << 7) = 300. At most ten bytes are taken, the last at shift 63; if that
  // one still announces another, the number is refused.
  for (int shift = 0; shift < 64; shift += 7) {
    quint8 byte = 0;
    if (!readByte(byte)) return false;
    value |= quint64(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return true;
  }
  return false;
}

bool JetRowsProcess::readBytes(qsizetype size, const char*& data) {
  // The limit is checked before fill, so a damaged length cannot make the buffer grow without
  // bound.
  if (size < 0 || quint64(size) > kMaxLength || !fill(size)) return false;
  data = mBuffer.constData() + mPosition;
  mPosition += size;
  return true;
}

bool JetRowsProcess::readName(QString& text) {
  quint64 size = 0;
  const char* data = nullptr;
  // The size is compared while still 64 bits wide, before the cast to qsizetype, which may be
  // narrower.
  if (!readNumber(size) || size > kMaxLength || !readBytes(qsizetype(size), data)) return false;
  text = QString::fromUtf8(data, qsizetype(size));
  return true;
}

bool JetRowsProcess::finishedCleanly() {
  if (mProcess.state() != QProcess::NotRunning && !mProcess.waitForFinished(silenceLimit())) {
    stop();
    return false;
  }
  // Leftovers can sit in mBuffer or still in the process object, so both must be empty. The exit
  // code means something only after a normal exit, hence the order.
  return buffered() == 0 && mProcess.readAll().isEmpty() && mProcess.exitStatus() == QProcess::NormalExit &&
         mProcess.exitCode() == jetrows::ExitComplete;
}

void JetRowsProcess::stop() {
  if (mProcess.state() == QProcess::NotRunning) return;
  mProcess.kill();
  // kill does not wait for the process to end, so its end is awaited here.
  mProcess.waitForFinished();
}

}  // namespace relmor
