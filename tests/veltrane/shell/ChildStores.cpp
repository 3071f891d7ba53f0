/*
 * Opens the stores of a test's register and map again and hands them out through accessors. For
 * the Office engine a clerk's login fills a session that holds them; for other engines the members
 * of this object are opened one after another, each step needing the one before. Whether mState is
 * set decides which side the accessors serve, so open must have returned true before they are
 * used.
 */
#include "tests/veltrane/shell/ChildStores.h"

#include "support/RegisterDatabase.h"
#include "support/ScriptedMessages.h"

#include "common/core/helpers/RudIni.h"
#include "common/core/runtime/ProgramFolder.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/LoginService.h"

#include <QStringList>

// Defined here, where AppState is a complete type, because unique_ptr needs that to destroy the
// session.
ChildStores::ChildStores() = default;
ChildStores::~ChildStores() = default;

bool ChildStores::open(const QString& engine, const QString& folder, const QString& schema, int clerk) {
  mFolder = folder;
  if (engine == engineName(TestEngine::Office)) return logIn(schema, clerk);
  const db::DbResult r = openRegisterOf(engine, folder, schema, mConn);
  if (!r) {
    mFailure = QStringLiteral("register: ") + r.message;
    return false;
  }
  if (const mapengine::MapOutcome opened = mLibrary.open(folder + QStringLiteral("/map.gpkg")); !opened.ok()) {
    mFailure = QStringLiteral("map library: ") + opened.message;
    return false;
  }
  if (!mMapDb.openFile(mLibrary.attributeDatabasePath())) {
    mFailure = QStringLiteral("attribute database");
    return false;
  }
  // The context keeps pointers to members of this object, so it must not outlive it.
  mContext.library = &mLibrary;
  mContext.mapDb = &mMapDb;
  mContext.mainConn = &mConn;
  return true;
}

bool ChildStores::logIn(const QString& dsn, int clerk) {
  ProgramFolder::setPath(mFolder);
  mState = std::make_unique<session::AppState>();
  mState->endProgram = [] {};
  mState->gLogFile = logPath();
  ScriptedMessages::Guard scripted;
  veltrane::LoginService login(*mState, nullptr);
  login.firstUse = [] { return false; };  // the office's register holds its authority already
  const QString role = officeClerkRole(dsn, clerk);
  if (!login.Readini(config::rudIniPath()) ||
      login.Connect_DB(role, officeClerkPassword(role)) != forms::LoginOutcome::Connected) {
    mFailure = QStringLiteral("login of ") + role + u' ' + scripted.messages.texts().join(u' ');
    return false;
  }
  // A login that connects but shows a message still counts as failed.
  if (!scripted.messages.shown.isEmpty()) {
    mFailure = QStringLiteral("the login said: ") + scripted.messages.texts().join(u' ');
    return false;
  }
  return true;
}

bool ChildStores::openJoined(const QString& joinText, int clerk) {
  // Empty parts count: "engine|folder|" gives three parts with an empty schema, while
  // "engine|folder" gives two and is refused.
  const QStringList join = joinText.split(u'|');
  if (join.size() != 3) {
    mFailure = QStringLiteral("join text: ") + joinText;
    return false;
  }
  return open(join[0], join[1], join[2], clerk);
}

db::Connection& ChildStores::conn() {
  return mState ? *mState->gMainConn : mConn;
}

mapengine::MapLibrary& ChildStores::library() {
  return mState ? mState->oSpaDB : mLibrary;
}

db::Connection& ChildStores::mapDb() {
  return mState ? *mState->gMapDB : mMapDb;
}

forms::MapContext& ChildStores::context() {
  return mState ? mState->mapContext : mContext;
}
