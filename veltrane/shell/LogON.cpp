/*
 * Connects the shared login dialog to LoginService through two hooks: attempt runs the connection,
 * and loggedIn writes the log line and then saves the settings. A failed log line only warns, so
 * rud.ini and the code caches are still handled.
 */
#include "veltrane/shell/LogON.h"

#include "common/core/helpers/OperationLog.h"
#include "common/core/helpers/RudIni.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/session/AppState.h"

#include <QDate>

namespace veltrane {

LogON::LogON(session::AppState& state, QWidget* parent)
    : forms::LoginDialog(state, forms::LoginDialogOptions{}, parent), mState(state), mService(state, this) {
  attempt = [this](const QString& user, const QString& password) { return mService.Connect_DB(user, password); };
  loggedIn = [this] {
    const TextFile::Result logged = files::OperationLog(mState.gLogFile).LogLogin(mState.gUserName);
    if (!logged.ok()) ui::warning(this, QStringLiteral("系统日志写入失败: ") + logged.message, QStringLiteral("提示"));
    mService.Writeini(config::rudIniPath());
  };
  mService.Readini(config::rudIniPath());
  // Index 4 is the character right after the four-digit year: "2024-05-01" would give "-".
  mState.gDateSep = vb::format(QDate::currentDate(), u"yyyy/mm/dd").at(4);
}

}  // namespace veltrane
