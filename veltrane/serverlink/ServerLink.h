#pragma once
// The server link as the other screens reach it: the server dialog opened for a screen (modal) or for
// the map window's extraction (modeless), the closing steps of a screen that used the link, and the
// menu command 登记至远程服务器 (F8).

#include "veltrane/serverlink/RegToServer.h"
#include "veltrane/serverlink/RemoteExtraction.h"

#include <QString>
#include <functional>

namespace ui {
class CommandRegistry;
}
class QWidget;
namespace session {
struct RemoteLink;
}

namespace serverlink {

/// The server dialog, modal: true when a login linked (the link then describes it). serverOnly:
/// only the server login of the mining kind (the remote registration).
bool openServerDialog(QWidget* parent, session::RemoteLink& link, const QString& unitCode, bool serverOnly = false);

/// The closing steps of a screen that used the link: the link closed and marked none; closing also
/// asks whether to hang up an open dial-up connection.
void releaseRemoteLink(QWidget* parent, session::RemoteLink& link, bool closing);

/// The server dialog, modeless, in the extraction mode for the rectangle; endMode leaves the mode
/// (after an extraction or on 取 消).
void openExtractionDialog(QWidget* window, session::RemoteLink& link, const QString& unitCode,
                          const ExtractionContext& context, const RectParam& rect, std::function<void()> endMode);

/// Registers SSS (登记至远程服务器): the remote registration window, modal, on the context of the moment.
void registerServerLinkCommands(ui::CommandRegistry& commands, std::function<RegToServerContext()> makeContext,
                                QWidget* mainWindow);

}  // namespace serverlink
