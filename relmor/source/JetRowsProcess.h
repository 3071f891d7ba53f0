#pragma once
// The Jet reader program (jetrows, relmor/jetrows) run on one file, its row stream read as it comes.
// A reader that crashes, stops before its end tag, exits with a failure or stays silent too long
// ends the read with false; the reader is stopped when the object goes.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace relmor {

class JetRowsProcess {
 public:
  /// The reader program: "jetrows" in the folder of the running program, else in the program folder.
  static QString program();
  /// Runs this reader program from now on (tests and benchmarks); empty restores the default.
  static void setProgram(const QString& path);
  /// How long the reader may stay silent before it counts as hung and is stopped (30 s by default).
  static void setSilenceLimit(int msecs);

  JetRowsProcess() = default;
  ~JetRowsProcess();
  JetRowsProcess(const JetRowsProcess&) = delete;
  JetRowsProcess& operator=(const JetRowsProcess&) = delete;

  /// Starts the reader on the file, for its catalogue (table < 0) or the rows of the table at that
  /// place of the catalogue; false when it cannot start or its stream does not begin as this version's.
  bool start(const QString& file, int table = -1);

  bool readByte(quint8& value);
  bool readNumber(quint64& value);
  /// The next size bytes, valid until the next read.
  bool readBytes(qsizetype size, const char*& data);
  /// A name: its length and its UTF-8 bytes.
  bool readName(QString& text);

  /// To be called after the end tag: true when nothing follows it and the reader exited with success.
  bool finishedCleanly();
  /// Stops the reader at once (a read that ends early).
  void stop();

 private:
  bool fill(qsizetype size);
  /// Appends what the reader has sent and is not yet read; false when nothing is there.
  bool readAvailable();
  qsizetype buffered() const { return mBuffer.size() - mPosition; }

  QProcess mProcess;
  QByteArray mBuffer;
  qsizetype mPosition = 0;
};

}  // namespace relmor
