/*
 * Translates the state number of a running dial into the words shown to the user, with some states
 * sharing a text.
 */
#include "veltrane/serverlink/DialTexts.h"

namespace serverlink {

std::optional<QString> dialStateText(quint32 state) {
  switch (state) {
    case kOpenPort:
      return QStringLiteral("正在打开端口...");
    case kPortOpened:
      return QStringLiteral("端口打开完成！");
    case kConnectDevice:
      return QStringLiteral("正在连接设备...");
    case kDeviceConnected:
    case kAllDevicesConnected:
      return QStringLiteral("设备已经连接！");
    case kAuthenticate:
    case kAuthNotify:
      return QStringLiteral("用户权限检测...");
    case kAuthenticated:
      return QStringLiteral("用户权限检测通过。");
    case kWaitForModemReset:
      return QStringLiteral("等待...");
    case kStartAuthentication:
      return QStringLiteral("开始用户权限检测...");
    case kLogonNetwork:
      return QStringLiteral("正在登录网络...");
    case kConnected:
      // An empty text clears the line, whereas nullopt keeps the old one.
      return QString();
    default:
      // State 7, for instance, has no case, so the last text stays visible.
      return std::nullopt;
  }
}

}  // namespace serverlink
