#pragma once
// Fixtures of the maintenance-tool tests: a program folder with the three templates, older-structure
// database files made from SQL, and a run context over a source file and a work copy of a template.

#include "common/core/upgrade/RunContext.h"
#include "common/core/upgrade/RunDisplay.h"
#include "common/core/upgrade/SourceReader.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QStringList>
#include <memory>

/// Makes a database file at path and runs the statements on it; false (and a test failure) on error.
bool makeDatabaseFile(const QString& path, const QStringList& statements);

/// Runs the statements on the connection; a test failure for each that fails.
void executeAll(db::Connection& connection, const QStringList& statements);

/// The Jet reader program of the build's program folder, which every test here reads Jet files with.
QString stagedJetReader();

/// The bytes of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

/// A display that records what a run shows.
class RecordingDisplay : public upgrade::RunDisplay {
 public:
  void setStatus(const QString& text) override { statuses << text; }
  void startProgress(qint64 rows) override { progressStarts << rows; }
  void stepProgress() override { ++steps; }
  void hideProgress() override { ++hides; }
  void setBusy(bool) override {}
  QStringList statuses;
  QList<qint64> progressStarts;
  int steps = 0;
  int hides = 0;
};

/// A program folder with the templates, a source file made from SQL and an open work copy of the
/// mining template, with the run context over both. Messages go to the scripted service.
class RunFixture {
 public:
  explicit RunFixture(const QStringList& sourceStatements, const QString& templateName = QStringLiteral("采矿权.SYS"));
  upgrade::RunContext& context() { return *mContext; }
  db::Connection& work() { return mWork; }
  QString sourcePath() const { return mFolder.filePath(QStringLiteral("source.MDB")); }
  ScriptedMessages& messages() { return mMessages.messages; }
  RecordingDisplay display;
  TempProgramFolder mFolder;

 private:
  ScriptedMessages::Guard mMessages;
  upgrade::OpenedReader mSource = db::DbResult::failure({});
  db::Connection mWork;
  std::unique_ptr<upgrade::RunErrors> mErrors;
  std::unique_ptr<upgrade::RunContext> mContext;
};
