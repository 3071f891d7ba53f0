#pragma once
// The texts the dial-up dialog shows: the status line of each connection state and the text of each
// dial-up error code.

#include <QString>
#include <optional>

namespace serverlink {

/// Connection states of a dial (the platform's numbering).
enum DialStateCode : quint32 {
  kOpenPort = 0,
  kPortOpened = 1,
  kConnectDevice = 2,
  kDeviceConnected = 3,
  kAllDevicesConnected = 4,
  kAuthenticate = 5,
  kAuthNotify = 6,
  kAuthenticated = 14,
  kWaitForModemReset = 16,
  kStartAuthentication = 19,
  kLogonNetwork = 21,
  kConnected = 8192,
};

/// Dial-up error codes the program tests for.
enum DialErrorCode : quint32 {
  kPortAlreadyOpen = 602,
  kPortDisconnected = 619,
  kUserDisconnected = 631,
  kNoDialTone = 680,
  kBusy = 676,
  kNoAnswer = 678,
  kDeviceError = 651,
  kAuthenticationFailed = 691,
};

/// The text of an error code 601..721 (each ends in one blank); empty for any other code.
QString rasErrorText(quint32 code);

/// The status line of a state; nullopt for a state that leaves the line unchanged. Connected gives
/// an empty line.
std::optional<QString> dialStateText(quint32 state);

}  // namespace serverlink
