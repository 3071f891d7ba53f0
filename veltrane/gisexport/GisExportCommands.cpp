/*
 * Ties two menu commands to modeless windows, each built on first use and brought forward while it
 * still exists. The export window gets the session's connection and caches as pointers and the
 * remote-link actions as callbacks, so it works on the live session state without owning it.
 */
#include "veltrane/gisexport/GisExportCommands.h"

#include "common/gui/ui/CommandRegistry.h"
#include "veltrane/gisexport/FrmFourPntsPos.h"
#include "veltrane/gisexport/FrmTransToGis.h"
#include "veltrane/serverlink/DialModule.h"
#include "veltrane/session/AppState.h"

#include <QPointer>

namespace gisexport {

namespace {

void bringForward(QWidget* window) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

void registerGisExportCommands(ui::CommandRegistry& commands, session::AppState& state, QWidget* mainWindow) {
  commands.add(QStringLiteral("mnu_transmapgis"), [&state, mainWindow] {
    // The window deletes itself on close, which resets this QPointer to null, so the next command
    // builds a new one; a plain static pointer would dangle after the first close.
    static QPointer<FrmTransToGis> open;
    if (!open) {
      GisExportContext context;
      context.connection = state.gMainConn.get();
      context.dic = &state.gDicCache;
      context.minerals = &state.gMineralCache;
      context.accessDatabase = state.gIsAccessDB;
      // The callbacks below keep this reference, so state must outlive the window.
      session::RemoteLink& link = state.remote;
      context.remoteLinked = [&link] { return link.linked(); };
      context.closeRemote = [&link] { link.closeLink(); };
      context.dialUpOpen = [&link] { return link.gRasConn != 0; };
      context.hangUp = [&link] {
        serverlink::Dial_HangUp(link.gRasConn);
        link.gRasConn = 0;
      };
      context.markNotLinked = [&link](bool notLinked) { link.gRemoteNotLinked = notLinked; };
      open = new FrmTransToGis(context, mainWindow);
    }
    bringForward(open);
  });
  commands.add(QStringLiteral("mnu_FourPnts"), [mainWindow] {
    static QPointer<FrmFourPntsPos> open;
    if (!open) open = new FrmFourPntsPos({}, mainWindow);
    bringForward(open);
  });
}

}  // namespace gisexport
