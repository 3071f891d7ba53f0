#pragma once
// The platform's dial-up networking behind one small interface: the phonebook's entries, an
// asynchronous dial, the state of a running dial, and the hang-up. The program uses the PPP backend
// (PppDialBackend); tests install a fake (DialBackendInUse.h).

#include <QString>
#include <QStringList>

namespace serverlink {

/// The last state and error code of a dial (error 0: none), as the dial-up dialog polls them.
struct DialProgress {
  quint32 state = 0;
  quint32 error = 0;
};

class DialBackend {
 public:
  virtual ~DialBackend() = default;
  /// The entry names of the phonebook; false (and *error the code) when it cannot be listed.
  virtual bool entries(QStringList* names, quint32* error) = 0;
  /// Starts a dial and returns at once: 0 with *handle set (above 0) when it started, else the error
  /// code (602 when a connection of this program is open already). The password is never written to
  /// a command line or a log.
  virtual quint32 dial(const QString& entry, const QString& user, const QString& password, qint32* handle) = 0;
  /// The progress of the dial of that handle.
  virtual DialProgress progress(qint32 handle) = 0;
  /// Asks the connection to end; false when the request failed.
  virtual bool requestHangUp(qint32 handle) = 0;
  /// True once the connection of the handle is gone.
  virtual bool isGone(qint32 handle) = 0;
};

}  // namespace serverlink
