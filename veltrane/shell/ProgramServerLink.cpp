/*
 * Connects four parts of the program to one remote link, state.remote, so a connection opened from
 * one of them is the one the others see. Each function only stores callbacks, which later open a
 * dialog on the link, hand out its connection or release it. The callbacks hold the state by
 * reference, so it must outlive them.
 */
#include "veltrane/shell/ProgramServerLink.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/gui/ui/SaveFileDialog.h"
#include "veltrane/map/frmMap.h"
#include "veltrane/query/QueryEnvironment.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/serverlink/ServerLink.h"
#include "veltrane/session/AppState.h"

#include <QPointer>

namespace veltrane {

void addQueryServerLink(session::AppState& state, query::QueryEnvironment& environment) {
  environment.remoteServer = [&state](QWidget* parent) -> std::optional<query::RemoteDatabase> {
    // When the dialog returns false the caller gets nullopt, and the remote fields are not read at
    // all.
    if (!serverlink::openServerDialog(parent, state.remote, state.gUnitCode)) return std::nullopt;
    return query::RemoteDatabase{state.remote.gRemoteConn, state.remote.gRemoteTableList,
                                 state.remote.gRemoteStatusText};
  };
  environment.releaseRemote = [&state](QWidget* parent, bool closing) {
    serverlink::releaseRemoteLink(parent, state.remote, closing);
  };
}

spatial::RemoteAccess overlapServerLink(session::AppState& state) {
  spatial::RemoteAccess access;
  access.remoteServer = [&state](QWidget* parent) -> std::pair<db::Connection*, QString> {
    if (!serverlink::openServerDialog(parent, state.remote, state.gUnitCode)) return {nullptr, {}};
    // A raw pointer: the connection stays owned by state.remote. A null pointer with an empty
    // kind, as returned above, means that no server was opened.
    return {state.remote.gRemoteConn.get(), state.remote.gRemoteDBKind};
  };
  access.releaseRemote = [&state](QWidget* parent, bool closing) {
    serverlink::releaseRemoteLink(parent, state.remote, closing);
  };
  return access;
}

void addMapServerLink(session::AppState& state, mapwindow::MapWindowServices& services) {
  services.remoteExtraction = [&state](mapwindow::frmMap* window, double left, double top, double right,
                                       double bottom) {
    serverlink::ExtractionContext context;
    context.map = &state.mapContext;
    context.programFolder = ProgramFolder::path();
    context.chooseCopyFile = [](QWidget* parent) {
      return ui::askSaveFileName(parent, QString(), QString(), QStringLiteral("MICOSOFT ACCESS数据库(*.mdb)"));
    };
    // The window may be destroyed before the completion callback runs. QPointer then turns null,
    // and the callback skips endRemoteExtraction.
    const QPointer<mapwindow::frmMap> map(window);
    serverlink::openExtractionDialog(window, state.remote, state.gUnitCode, context, {left, top, right, bottom}, [map] {
      if (map) map->endRemoteExtraction();
    });
  };
}

void registerServerLink(session::AppState& state, ui::CommandRegistry& commands, QWidget* mainWindow) {
  serverlink::registerServerLinkCommands(
      commands,
      [&state] {
        // Built anew at each call, so gMainConn is read when the context is asked for rather than
        // at registration.
        serverlink::RegToServerContext context;
        context.local = state.gMainConn.get();
        context.link = &state.remote;
        context.openServerDialog = [&state](QWidget* parent) {
          serverlink::openServerDialog(parent, state.remote, state.gUnitCode, true);
        };
        context.pickLicence = [&state](QWidget* parent) {
          QString licence;
          registration::ID_SELECT picker(*state.gMainConn, licence, QString(), {}, parent);
          picker.exec();
          // Returned whatever exec gave; it is still empty if the picker wrote nothing to it.
          return licence;
        };
        return context;
      },
      mainWindow);
}

}  // namespace veltrane
