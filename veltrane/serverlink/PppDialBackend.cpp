/*
 * Dials by running pon as a child process and translates its output and exit status into the
 * states and error codes of DialBackend. dial() stores a Dial under a new handle, and progress()
 * reads the output that has arrived since the last poll, so the state moves on only when it is
 * called. requestHangUp() starts the ending, and isGone() has to be polled afterwards because it
 * removes the entry.
 */
#include "veltrane/serverlink/PppDialBackend.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryFile>

#include <ifaddrs.h>
#include <netinet/in.h>

namespace serverlink {

namespace {

// True when the named interface is up and carries an IPv4 address.
bool interfaceHasAddress(const QString& name) {
  ifaddrs* list = nullptr;
  // The name is empty until pppd has reported its interface, so a dial cannot count as connected
  // before that.
  if (name.isEmpty() || getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a; a = a->ifa_next)
    if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET && QString::fromLocal8Bit(a->ifa_name) == name) found = true;
  freeifaddrs(list);
  return found;
}

QByteArray quoted(const QString& value) {
  QByteArray text = value.toUtf8();
  // Backslashes are doubled first. In the other order the backslash put before a quote would be
  // doubled too: a"b must become a\"b, not a\\"b.
  text.replace('\\', "\\\\").replace('"', "\\\"");
  return '"' + text + '"';
}

}  // namespace

struct PppDialBackend::Dial {
  QString entry;
  std::unique_ptr<QProcess> process;
  // QTemporaryFile deletes its file when destroyed, so resetting this pointer removes the password
  // from the disk.
  std::unique_ptr<QTemporaryFile> options;
  QString output;
  QString interfaceName;
  DialProgress progress;
  // Lets progress() report 631 for an ending the program asked for, whatever exit status pppd
  // leaves.
  bool hangUpAsked = false;
};

// The numbers are values of DialStateCode, so dialStateText has a text for each state returned
// here.
quint32 pppStateOfLine(const QString& line) {
  const QString l = line.trimmed();
  if (l.startsWith(u"Serial connection established")) return 3;
  if (l.startsWith(u"Using interface")) return 4;
  if (l.startsWith(u"Connect:")) return 5;
  if (l.contains(u"authentication succeeded")) return 14;
  if (l.startsWith(u"local  IP address") || l.startsWith(u"local IP address")) return 21;
  return kNoState;
}

quint32 rasCodeOfPppExit(int exitStatus, const QString& output) {
  // The modem's words come before the exit status, because they say more: BUSY with an unlisted
  // status gives 676 rather than 651.
  if (output.contains(u"BUSY")) return 676;
  if (output.contains(u"NO DIALTONE") || output.contains(u"NO DIAL TONE")) return 680;
  if (output.contains(u"NO ANSWER") || output.contains(u"NO CARRIER")) return 678;
  switch (exitStatus) {
    case 19:  // we failed to authenticate ourselves to the peer
      return 691;
    case 6:  // the serial port is locked by another process
      return 602;
    case 5:  // ended by a signal: the hang-up asked for here
      return 631;
    case 16:  // the modem hung up
      return 619;
    case 0:  // the connection was made and ended by the peer
      return 629;
    default:
      return 651;
  }
}

QByteArray pppOptionsText(const QString& user, const QString& password) {
  return "user " + quoted(user) + "\npassword " + quoted(password) + "\n";
}

PppDialBackend::PppDialBackend(QString peersFolder, QString pon, QString poff)
    : mPeers(std::move(peersFolder)), mPon(std::move(pon)), mPoff(std::move(poff)) {}

PppDialBackend::~PppDialBackend() {
  for (const auto& dial : std::as_const(mDials))
    if (dial->process && dial->process->state() != QProcess::NotRunning) {
      // Asks the process to end and waits up to two seconds, since destroying a QProcess that
      // still runs would kill it.
      dial->process->terminate();
      dial->process->waitForFinished(2000);
    }
}

bool PppDialBackend::entries(QStringList* names, quint32* error) {
  const QDir peers(mPeers);
  if (!peers.exists()) {
    *error = 621;  // the phonebook cannot be opened
    return false;
  }
  names->clear();
  // Hidden files and editor backups ending in ~ are not entries. The list is cleared only after
  // the folder was found, so a failure leaves the caller's list as it was.
  for (const QString& name : peers.entryList(QDir::Files | QDir::Readable, QDir::Name))
    if (!name.startsWith(u'.') && !name.endsWith(u'~')) names->append(name);
  return true;
}

QStringList PppDialBackend::dialCommand(const QString& entry, const QString& optionsFile) const {
  return {mPon, entry, QStringLiteral("nodetach"), QStringLiteral("file"), optionsFile};
}

quint32 PppDialBackend::dial(const QString& entry, const QString& user, const QString& password, qint32* handle) {
  *handle = 0;
  // One dial at a time. A finished dial that is still in the table does not block a new one.
  for (const auto& dial : std::as_const(mDials))
    if (dial->process->state() != QProcess::NotRunning) return 602;
  QStringList names;
  quint32 error = 0;
  if (!entries(&names, &error)) return error;
  if (!names.contains(entry)) return 623;  // no such phonebook entry
  auto dial = std::make_shared<Dial>();
  dial->entry = entry;
  dial->options = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/mrr-ppp-XXXXXX"));
  if (!dial->options->open()) return 651;
  // Access is limited to the owner before the password is written, not after.
  dial->options->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  dial->options->write(pppOptionsText(user, password));
  // pppd opens the file by name in another process, so the text must have left Qt's buffer before
  // the start.
  dial->options->flush();
  dial->process = std::make_unique<QProcess>();
  // Joins error output to normal output, so readAll() in readOutput sees both.
  dial->process->setProcessChannelMode(QProcess::MergedChannels);
  const QStringList command = dialCommand(entry, dial->options->fileName());
  dial->process->start(command.first(), command.mid(1));
  // If the program does not start, the local Dial is dropped along with its options file, and the
  // handle stays 0.
  if (!dial->process->waitForStarted(5000)) return 651;
  *handle = mNextHandle++;
  mDials.insert(*handle, dial);
  return 0;
}

void PppDialBackend::readOutput(Dial& dial) {
  const QString text = QString::fromLocal8Bit(dial.process->readAll());
  dial.output += text;
  for (const QString& line : text.split(u'\n')) {
    const quint32 state = pppStateOfLine(line);
    // The last line that reports a state wins; other lines leave the state as it was.
    if (state != kNoState) dial.progress.state = state;
    // Splitting at blanks, "Using interface ppp0" has the fields Using, interface and ppp0,
    // numbered 0 to 2, so field 2 is the name.
    if (line.trimmed().startsWith(u"Using interface")) dial.interfaceName = line.trimmed().section(u' ', 2, 2);
  }
}

DialProgress PppDialBackend::progress(qint32 handle) {
  const auto dial = mDials.value(handle);
  // A handle that is unknown, or already removed by isGone(), reads as error 601.
  if (!dial) return {0, 601};
  readOutput(*dial);
  if (dial->process->state() == QProcess::NotRunning) {
    // The process has ended and no longer needs the options file, so the password is removed at
    // once.
    dial->options.reset();
    // The code is worked out once and kept, so later polls return the same error.
    if (dial->progress.error == 0)
      dial->progress.error = dial->hangUpAsked ? 631 : rasCodeOfPppExit(dial->process->exitCode(), dial->output);
  } else if (interfaceHasAddress(dial->interfaceName)) {
    // An IPv4 address on the interface means connected (8192). It replaces the state taken from
    // the output.
    dial->progress.state = 8192;
  }
  return dial->progress;
}

bool PppDialBackend::requestHangUp(qint32 handle) {
  const auto dial = mDials.value(handle);
  if (!dial) return false;
  dial->hangUpAsked = true;
  if (dial->process->state() == QProcess::NotRunning) return true;
  // Any result other than 0, including a poff that could not be started, falls back to ending the
  // process directly.
  if (QProcess::execute(mPoff, {dial->entry}) != 0) dial->process->terminate();
  return true;
}

bool PppDialBackend::isGone(qint32 handle) {
  const auto dial = mDials.value(handle);
  if (!dial) return true;
  // waitForFinished also brings the process state up to date without an event loop. The 50 ms
  // limit keeps a polling caller responsive.
  if (dial->process->state() != QProcess::NotRunning) dial->process->waitForFinished(50);
  if (dial->process->state() != QProcess::NotRunning) return false;
  dial->options.reset();
  mDials.remove(handle);
  return true;
}

}  // namespace serverlink
