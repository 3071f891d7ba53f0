/*
 * Opens the server dialog in its two forms and ends a link once a screen is done with it. Both
 * forms start from the same context, which carries the link, the directory file and a way to open
 * the dial-up dialog; the modal form adds a flag, the extraction form adds callbacks.
 */
#include "veltrane/serverlink/ServerLink.h"

#include "veltrane/serverlink/DialModule.h"
#include "veltrane/serverlink/Set_Dial.h"
#include "veltrane/serverlink/Set_Remote_Server.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/gui/ui/CommandRegistry.h"
#include "veltrane/session/RemoteLink.h"

namespace serverlink {

namespace {

ServerDialogContext dialogContext(session::RemoteLink& link, const QString& unitCode) {
  ServerDialogContext context;
  context.link = &link;
  context.unitCode = unitCode;
  context.directoryFile = ProgramFolder::filePath(serverDirectoryFileName());
  // The link is held by reference, so it must outlive the dialog, which in the extraction form
  // stays open after the opening function has returned.
  context.dial = [&link](QWidget* parent) {
    Set_Dial dialog(link, parent);
    dialog.exec();
  };
  return context;
}

}  // namespace

bool openServerDialog(QWidget* parent, session::RemoteLink& link, const QString& unitCode, bool serverOnly) {
  ServerDialogContext context = dialogContext(link, unitCode);
  context.serverOnly = serverOnly;
  Set_Remote_Server dialog(context, parent);
  // Accepting the dialog is not enough; the link itself must also report a connection.
  return dialog.exec() == QDialog::Accepted && link.linked();
}

void releaseRemoteLink(QWidget* parent, session::RemoteLink& link, bool closing) {
  // The database link is closed before the offer to hang up, as it may run over that dial-up
  // connection. The flag is set even when nothing was open.
  if (link.gRemoteConn) link.closeLink();
  if (closing) offerHangUp(parent, link);
  link.gRemoteNotLinked = true;
}

void openExtractionDialog(QWidget* window, session::RemoteLink& link, const QString& unitCode,
                          const ExtractionContext& context, const RectParam& rect, std::function<void()> endMode) {
  ServerDialogContext dialog = dialogContext(link, unitCode);
  // The captures are copies because this runs after openExtractionDialog has returned.
  dialog.extract = [window, context, endMode](db::Connection& connection, int kind, const QString& table,
                                              const RectParam& r) {
    const int count = RemoteMapQuery(window, context, connection, kind, table, r);
    // A negative count is a failure and leaves the mode on for another try; 0 found rows still
    // ends it.
    if (count >= 0 && endMode) endMode();
    return count >= 0;
  };
  dialog.cancelExtraction = endMode;
  auto* server = new Set_Remote_Server(dialog, window);
  server->setAttribute(Qt::WA_DeleteOnClose);
  server->init_RectParam(rect.Left, rect.Top, rect.Right, rect.Bottom);
  server->show();
}

void registerServerLinkCommands(ui::CommandRegistry& commands, std::function<RegToServerContext()> makeContext,
                                QWidget* mainWindow) {
  commands.add(QStringLiteral("SSS"), [makeContext, mainWindow] {
    // The context is built at each call, so the command works on the state of that moment.
    const RegToServerContext context = makeContext();
    if (!context.local || !context.link) return;
    RegToServer window(context, mainWindow);
    window.exec();
  });
}

}  // namespace serverlink
