#pragma once
// Dial-up through the platform's PPP tools: the phonebook is the peers folder (/etc/ppp/peers, one
// file per entry), `pon <entry>` dials (pppd kept in the foreground so that its progress and exit
// status reach us) and `poff <entry>` hangs up. The user name and password go to pppd through an
// options file readable by its owner only, removed when the dial ends; never on a command line.
// Without a modem and a configured peer a dial fails with the code of pppd's exit status.

#include "veltrane/serverlink/DialBackend.h"

#include <QHash>
#include <QString>
#include <memory>

class QProcess;
class QTemporaryFile;

namespace serverlink {

/// The state a line of pppd's output reports; nullopt-like 0xFFFFFFFF for a line that reports none.
constexpr quint32 kNoState = 0xFFFFFFFFu;
quint32 pppStateOfLine(const QString& line);

/// The dial-up error code with the meaning of pppd's exit status, or of the chat abort found in its
/// output (BUSY 676, NO DIALTONE 680, NO ANSWER / NO CARRIER 678): authentication 691, the port's lock
/// 602, a hang-up asked for here 631, a modem hang-up 619, ended by the peer 629, else 651.
quint32 rasCodeOfPppExit(int exitStatus, const QString& output);

/// The text of an options file that hands pppd a user name and password (quoted, escaped).
QByteArray pppOptionsText(const QString& user, const QString& password);

class PppDialBackend : public DialBackend {
 public:
  explicit PppDialBackend(QString peersFolder = QStringLiteral("/etc/ppp/peers"), QString pon = QStringLiteral("pon"),
                          QString poff = QStringLiteral("poff"));
  ~PppDialBackend() override;

  bool entries(QStringList* names, quint32* error) override;
  quint32 dial(const QString& entry, const QString& user, const QString& password, qint32* handle) override;
  DialProgress progress(qint32 handle) override;
  bool requestHangUp(qint32 handle) override;
  bool isGone(qint32 handle) override;

  /// The program and arguments a dial runs for the entry with the given options file.
  QStringList dialCommand(const QString& entry, const QString& optionsFile) const;

 private:
  struct Dial;
  void readOutput(Dial& dial);
  QString mPeers;
  QString mPon;
  QString mPoff;
  qint32 mNextHandle = 1;
  QHash<qint32, std::shared_ptr<Dial>> mDials;
};

}  // namespace serverlink
