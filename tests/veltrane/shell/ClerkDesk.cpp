/*
 * Plays one numbered clerk who stores cases in the register and completes them through the
 * registration modules. prepare or prepareOn writes the rows a kind of work needs and returns a
 * DeskCase with their serials and licence numbers; complete takes that DeskCase to the matching
 * completion, and isDone reads the register to tell whether it took effect. A DeskCase can also be
 * turned into text and back. The steps share mFailure, which holds the reason of the last failure
 * and is cleared when a preparation or completion starts, and mCount, which gives each case its
 * name and its square on the map.
 */
#include "tests/veltrane/shell/ClerkDesk.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/ui/MessageService.h"
#include "forms/cases/CaseRecheck.h"
#include "tests/support/TestConstants.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/SerialNumbers.h"
#include "mapengine/UnitOfWork.h"
#include "support/Reads.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/documents/Revocation.h"
#include "veltrane/map/LayerRebuild.h"
#include "veltrane/registration/caselogic/Completion.h"
#include "veltrane/registration/cession/CessionCompletion.h"
#include "veltrane/registration/extent/ExtensionKind.h"
#include "veltrane/registration/finish/FinishCompletion.h"
#include "veltrane/registration/licence/LicenceAllocation.h"
#include "veltrane/registration/licence/LicenceWriter.h"
#include "veltrane/registration/prearea/PreAreaCompletion.h"
#include "veltrane/registration/update/ChangeKind.h"

#include <QDate>

namespace {

using testworld::kYear;

struct WorkEntry {
  ClerkWork work;
  const char* name;
};
// The one list behind allClerkWork, workName and workNamed. A kind left out here would get an
// empty name, and its DeskCase text could not be read back.
constexpr WorkEntry kWork[] = {{ClerkWork::NewRegistration, "new"},       {ClerkWork::Change, "change"},
                               {ClerkWork::Extension, "extension"},       {ClerkWork::Transfer, "transfer"},
                               {ClerkWork::Cancellation, "cancellation"}, {ClerkWork::Delineation, "delineation"},
                               {ClerkWork::Revocation, "revocation"},     {ClerkWork::Import, "import"}};

// The table of the case row a kind of work completes.
QString caseTable(ClerkWork work) {
  switch (work) {
    case ClerkWork::Change:
      return schema::kChangeTable;
    case ClerkWork::Extension:
      return schema::kExtensionTable;
    case ClerkWork::Transfer:
      return schema::kTransferTable;
    case ClerkWork::Cancellation:
      return schema::kCancellationTable;
    case ClerkWork::Delineation:
      return schema::kDelineationTable;
    // New registrations and revocations work on the register table itself. Import lands here too
    // but has no case row, so isDone leaves before asking for its table.
    default:
      return schema::kRegisterTable;
  }
}

QString coordinate(double value) {
  // Four decimals keep the 0.005 sides and 0.01 steps of nextBlock exact in the text, for example
  // 106.015 as "106.0150".
  return QString::number(value, 'f', 4);
}

}  // namespace

const QList<ClerkWork>& allClerkWork() {
  static const QList<ClerkWork> all = [] {
    QList<ClerkWork> list;
    for (const WorkEntry& entry : kWork) list << entry.work;
    return list;
  }();
  return all;
}

QString workName(ClerkWork work) {
  for (const WorkEntry& entry : kWork)
    if (entry.work == work) return QString::fromLatin1(entry.name);
  return {};
}

std::optional<ClerkWork> workNamed(const QString& name) {
  for (const WorkEntry& entry : kWork)
    if (name == QLatin1String(entry.name)) return entry.work;
  return std::nullopt;
}

// Empty fields keep their place: a new registration with serial 7, licence L, name N and right
// serial 0 becomes "new|7|L||N|0". No field may contain the separator, since fromText accepts
// exactly six parts.
QString DeskCase::toText() const {
  return QStringList{workName(work), QString::number(serial), licence, newLicence, name, QString::number(rightSerial)}
      .join(u'|');
}

std::optional<DeskCase> DeskCase::fromText(const QString& text) {
  const QStringList parts = text.split(u'|');
  const std::optional<ClerkWork> work = workNamed(parts.value(0));
  // This check must stand before the parts are indexed below; value(0) above is the only access
  // that tolerates a short list.
  if (parts.size() != 6 || !work) return std::nullopt;
  return DeskCase{*work, parts[1].toInt(), parts[2], parts[3], parts[4], parts[5].toInt()};
}

// The right as the case was opened on it.
registration::rightlookup::RightRow openedRight(const DeskCase& c) {
  // Without a right serial above 0 the completion gets a default-built row, which is how a case
  // that names no registered right is passed on.
  if (c.rightSerial <= 0) return {};
  return {registration::FoundRight::Register, c.rightSerial, c.licence};
}

ClerkDesk::ClerkDesk(db::Connection& conn, forms::MapContext& map, int clerk, QString logPath, QString authorityCode)
    : mConn(conn), mMap(map), mClerk(clerk), mLogPath(std::move(logPath)), mCode(std::move(authorityCode)) {}

// Gives each clerk from 1 to 99 a six-digit code of its own, so that clerks number their licences
// under different authorities: clerk 7 gets "107000", clerk 12 "112000". The 2 is only a minimum
// width, so clerk 100 would get seven digits.
QString ClerkDesk::ownAuthorityCode(int clerk) {
  return QStringLiteral("1%1").arg(clerk, 2, 10, QLatin1Char('0')) + QStringLiteral("000");
}

// Returns false so that callers can record the reason and leave in one expression, as in "ok ||
// fail(why)".
bool ClerkDesk::fail(const QString& why) {
  mFailure = why;
  return false;
}

// Advances mCount, which nextBlock only reads. A case that needs a fresh square must therefore
// take its name first. The first name of clerk 3 is "3号台1号矿".
QString ClerkDesk::nextName() {
  return QStringLiteral("%1号台%2号矿").arg(mClerk).arg(++mCount);
}

// A small square of its own for each case, so that figures never overlap.
QString ClerkDesk::nextBlock() {
  // Clerks lie 2.0 apart in the west value and a clerk's hundred columns span less than 1.0, so
  // clerks cannot meet. Each hundred cases start a new row: clerk 3 with mCount 205 gets west
  // 106.05 and north 30.02, hence east 106.055 and south 30.015. Squares repeat only after 10000
  // cases. The side is half the step, which leaves a gap between neighbours.
  const double west = 100.0 + mClerk * 2.0 + (mCount % 100) * 0.01;
  const double north = 30.0 + ((mCount / 100) % 100) * 0.01;
  const double east = west + 0.005;
  const double south = north - 0.005;
  // Corners 1 to 4 run round the square from northwest through northeast and southeast to
  // southwest.
  return QStringLiteral("1,4,1,%1,%2,2,%3,%2,3,%3,%4,4,%1,%4,850,600,1号矿体,1,")
      .arg(coordinate(west), coordinate(north), coordinate(east), coordinate(south));
}

std::optional<qint32> ClerkDesk::insertCase(const QString& table, const QVariantMap& row) {
  // keys() and values() of one map come in the same key order, so each value meets its column. The
  // serial is the one the insert reports, not one chosen here.
  const db::SerialResult stored = db::insertRowWithNewSerial(mConn, table, row.keys(), row.values());
  if (!stored.ok) {
    fail(QStringLiteral("%1 未能存入：%2").arg(table, stored.error.message));
    return std::nullopt;
  }
  return stored.serial;
}

// The dialog's proposal for the clerk's authority, with the type digit.
QString ClerkDesk::proposedLicence(QChar typeDigit) {
  const registration::licenceno::SerialProposal proposal = registration::licenceno::nextSerial(mConn, mCode, kYear);
  return mCode + kYear + typeDigit + proposal.serial;
}

std::optional<QString> ClerkDesk::allocateLicence(const QString& table, qint32 serial, QChar typeDigit) {
  // The row must already be stored, since the number is written to it by serial. The result is the
  // number the write reports, so callers use that instead of the proposal they started from.
  const registration::LicenceWriteOutcome written = registration::licenceno::storeLicenceNumber(
      mConn, table, serial, proposedLicence(typeDigit), registration::licenceno::LicenceChoice::Proposed);
  if (!written.ok()) {
    fail(QStringLiteral("许可证号未能配置：") + written.message().text);
    return std::nullopt;
  }
  return written.number;
}

// A row stored in a state that no map layer shows (项目类型 0 or 1000) takes its state and its figure in
// one unit of work, as a completion moves a case: a failure or a server's stop at any step leaves the
// register and the map agreeing.
bool ClerkDesk::drawCase(const QString& layer, qint32 serial, int projectType) {
  const QString key = QString::number(serial);
  mapengine::UnitOfWork unit(*mMap.library, &mConn, casecoords::caseRedraw(mMap),
                             QStringLiteral("申请序号%1").arg(serial));
  if (unit.started()) {
    // The case is noted in the unit before its row is touched.
    unit.noteCases({{layer, key}});
    // The state is written to the register table whichever layer shows the case: prepare passes
    // the pending layer with 10, registerRight the register layer with 1010.
    const db::DbResult stated = mConn.execute(
        QStringLiteral("update %1 set 项目类型=? where 申请序号=?").arg(schema::kRegisterTable), {projectType, serial});
    if (!stated) unit.fail(stated.message);
    // The redraw runs only after the update has succeeded; an empty text means that nothing went
    // wrong.
    const QString problem = stated ? casecoords::redrawCases(mMap, unit, {{layer, key}}) : QString();
    if (!problem.isEmpty()) unit.fail(problem);
  }
  // commit is also called when the unit never started or was marked failed, so its outcome alone
  // decides the result and supplies the reason.
  const mapengine::WorkOutcome outcome = unit.commit();
  return outcome.ok() || fail(QStringLiteral("图形未能画出：") + outcome.failure);
}

// Makes a registered right for other work to act on. The row goes in with 1000 first because the
// licence number needs its serial, and only after the number is stored does drawCase raise it to
// 1010 and draw it. The result serves prepareOn as a source of serial, licence and name; its kind
// is a placeholder and its right serial is not filled in.
std::optional<DeskCase> ClerkDesk::registerRight() {
  DeskCase right{ClerkWork::Revocation, 0, {}, {}, nextName()};
  const std::optional<qint32> serial = insertCase(schema::kRegisterTable, {{"项目类型", 1000},
                                                                           {"矿山名称", right.name},
                                                                           {"申请人", QStringLiteral("华北矿业公司")},
                                                                           {"区域坐标", nextBlock()},
                                                                           {"有效期起", QDate(2005, 6, 1)},
                                                                           {"有效期止", QDate(2015, 6, 1)}});
  if (!serial) return std::nullopt;
  right.serial = *serial;
  const std::optional<QString> licence = allocateLicence(schema::kRegisterTable, right.serial, u'1');
  if (!licence || !drawCase(schema::kRegisterTable, right.serial, 1010)) return std::nullopt;
  right.licence = *licence;
  return right;
}

std::optional<DeskCase> ClerkDesk::prepareOn(ClerkWork work, const DeskCase& right) {
  mFailure.clear();
  // The case starts with the right's own serial. A revocation keeps it, because it acts on the
  // right's row; the other kinds replace it with the serial of the row they insert, while
  // rightSerial goes on naming the right.
  DeskCase c{work, right.serial, right.licence, {}, right.name, right.serial};
  if (work == ClerkWork::Revocation) return c;
  if (work == ClerkWork::Transfer) {
    const std::optional<qint32> serial = insertCase(caseTable(work), {{"项目类型", 60},
                                                                      {"原许可证号", c.licence},
                                                                      {"矿山名称", c.name},
                                                                      {"转让申请人", QStringLiteral("华北矿业公司")}});
    if (!serial) return std::nullopt;
    c.serial = *serial;
    return c;
  }
  // A cancellation names the right it ends; a change or an extension gets its new number below.
  QVariantMap row{{"项目类型", 90},
                  {"许可证号", c.licence},
                  {"原许可证号", c.licence},
                  {"矿山名称", c.name},
                  {"签发时间", QDate(2006, 6, 1)}};
  if (work == ClerkWork::Change) {
    // Inserting a map overwrites keys already present: 项目类型 turns from 90 to 20 and 许可证号 is
    // emptied until allocateLicence fills it, while 原许可证号 keeps the right's number. When prepare
    // calls this, mCount has not moved since registerRight, so nextBlock gives the change the same
    // square as its right.
    row.insert(QVariantMap{{"项目类型", 20},
                           {"许可证号", QVariant()},
                           {"申请人", QStringLiteral("华北矿业公司")},
                           {"有效期起", QDate(2006, 6, 1)},
                           {"区域坐标", nextBlock()},
                           {"变更类型", QStringLiteral("10010")},
                           {"经济类型", 110},
                           {"开采主矿种", 12345},
                           {"东经起", 100.0},
                           {"东经止", 100.1},
                           {"北纬起", 30.0},
                           {"北纬止", 30.1},
                           {"采深上限", 850},
                           {"采深下限", 600},
                           {"矿区面积", 1.0},
                           {"采矿权使用费", 1.0}});
  } else if (work == ClerkWork::Extension) {
    row.insert(QVariantMap{{"项目类型", 30},
                           {"许可证号", QVariant()},
                           {"申请人", QStringLiteral("华北矿业公司")},
                           {"受理日期", QDate(2006, 5, 1)},
                           {"有效期起", QDate(2006, 6, 1)},
                           {"有效期止", QDate(2016, 6, 1)},
                           {"保有储量", QStringLiteral("80万吨")}});
  } else if (work != ClerkWork::Cancellation) {
    // New registrations, delineations and imports do not start from a registered right; they are
    // refused before anything is stored.
    fail(QStringLiteral("%1 不办理已登记的采矿权").arg(workName(work)));
    return std::nullopt;
  }
  const std::optional<qint32> serial = insertCase(caseTable(work), row);
  if (!serial) return std::nullopt;
  c.serial = *serial;
  // A change or an extension takes its new number as the screens give it: saved first, then the
  // number the dialog proposes stored through the licence writer.
  if (work == ClerkWork::Change || work == ClerkWork::Extension) {
    const std::optional<QString> licence =
        allocateLicence(caseTable(work), c.serial, work == ClerkWork::Change ? u'2' : u'3');
    if (!licence) return std::nullopt;
    // licence stays the old number and newLicence carries the new one; completeRewrite passes both
    // on.
    c.newLicence = *licence;
  }
  return c;
}

std::optional<DeskCase> ClerkDesk::prepare(ClerkWork work) {
  mFailure.clear();
  switch (work) {
    case ClerkWork::NewRegistration: {
      DeskCase c{work, 0, {}, {}, nextName()};
      const std::optional<qint32> serial =
          insertCase(schema::kRegisterTable, {{"项目类型", 0},
                                              {"矿山名称", c.name},
                                              {"申请人", QStringLiteral("华北矿业公司")},
                                              {"区域坐标", nextBlock()}});
      if (!serial) return std::nullopt;
      c.serial = *serial;
      const std::optional<QString> licence = allocateLicence(schema::kRegisterTable, c.serial, u'1');
      // The row was stored with 0, and drawCase moves it to 10 on the pending layer once it has
      // its number. A failure of either step gives no case.
      if (!licence || !drawCase(testworld::kPendingTable, c.serial, 10)) return std::nullopt;
      c.licence = *licence;
      return c;
    }
    case ClerkWork::Change:
    case ClerkWork::Extension:
    case ClerkWork::Cancellation:
    case ClerkWork::Revocation: {
      const std::optional<DeskCase> right = registerRight();
      if (!right) return std::nullopt;
      // The right is complete in the register and on the map before the case on it is stored.
      return prepareOn(work, *right);
    }
    case ClerkWork::Transfer: {
      // This transfer is stored without an old licence number; one that concerns a registered
      // right comes from prepareOn.
      DeskCase c{work, 0, {}, {}, nextName()};
      const std::optional<qint32> serial = insertCase(
          caseTable(work), {{"项目类型", 60}, {"矿山名称", c.name}, {"转让申请人", QStringLiteral("华北矿业公司")}});
      if (!serial) return std::nullopt;
      c.serial = *serial;
      return c;
    }
    case ClerkWork::Delineation: {
      // A delineation is stored with 10 at once and gets neither a licence number nor a figure
      // here.
      DeskCase c{work, 0, {}, {}, nextName()};
      const std::optional<qint32> serial =
          insertCase(schema::kDelineationTable, {{"项目类型", 10},
                                                 {"矿区名称", c.name},
                                                 {"申请人", QStringLiteral("华北矿业公司")},
                                                 {"区域坐标", nextBlock()}});
      if (!serial) return std::nullopt;
      c.serial = *serial;
      return c;
    }
    case ClerkWork::Import:
      // An import stores no row, so only its kind is set; complete rebuilds the delineation layer
      // for it.
      return DeskCase{work, 0, {}, {}, {}};
  }
  return std::nullopt;
}

bool ClerkDesk::complete(const DeskCase& c) {
  mFailure.clear();
  switch (c.work) {
    case ClerkWork::NewRegistration:
      return completeNew(c);
    case ClerkWork::Change:
    case ClerkWork::Extension:
      return completeRewrite(c);
    case ClerkWork::Cancellation:
      return completeCancellation(c);
    case ClerkWork::Delineation:
      return completeDelineation(c);
    case ClerkWork::Transfer:
      return completeTransfer(c);
    case ClerkWork::Revocation: {
      // Needs the licence and right serial that prepareOn filled in; the bare result of
      // registerRight lacks the latter.
      const documents::RevocationOutcome revoked = documents::Revoke_Licence(mConn, &mMap, c.licence, c.rightSerial);
      return revoked.ok || fail(revoked.failure);
    }
    case ClerkWork::Import:
      return mapwindow::LayerRebuild::rebuild(mMap, schema::kDelineationTable, nullptr) ||
             fail(QStringLiteral("图层导入失败"));
  }
  return false;
}

std::optional<bool> ClerkDesk::isDone(const DeskCase& c) {
  // No row records an import, so the register cannot answer and the result is empty instead of
  // false.
  if (c.work == ClerkWork::Import) return std::nullopt;
  // A revocation is done when the right's row is gone from the register, so a count of 0 means
  // true.
  if (c.work == ClerkWork::Revocation)
    return readValue(mConn.scalar(QStringLiteral("select count(*) from ") + schema::kRegisterTable +
                                      QStringLiteral(" where 申请序号=?"),
                                  {c.serial}))
               .toInt() == 0;
  const QVariant type = readValue(
      mConn.scalar(QStringLiteral("select 项目类型 from %1 where 申请序号=?").arg(caseTable(c.work)), {c.serial}));
  // Prepared cases hold values from 10 to 90, and a completion is recognised by a value above
  // 1000. The comparison is strict: exactly 1000 does not count as done.
  return type.toInt() > 1000;
}

bool ClerkDesk::completeNew(const DeskCase& c) {
  // A read that fails (the server down) fails the attempt, as any other step of the clerk's work.
  const db::QueryResult rows = mConn.query(
      QStringLiteral("select * from ") + schema::kRegisterTable + QStringLiteral(" where 申请序号=?"), {c.serial});
  if (!rows) return fail(rows.error().message);
  if (rows.isEmpty()) return fail(QStringLiteral("申请不在登记库中"));
  // The draft is built from the row as it stands in the register now, so changes made since
  // prepare are taken along.
  casestore::CaseDraft draft = storedDraft(rows.at(0));
  registration::PassingSpatialChecks passing;
  // The callback for the finish window answers true by itself, so the run needs nobody at the
  // screen.
  registration::CompletionRun run{mConn, &mMap, passing, mLogPath,
                                  registration::withFinishWindow(ui::askOver(nullptr), [] { return true; })};
  const forms::CompletionOutcome done = registration::completeNewRegistration(run, draft, c.serial, c.licence, c.name);
  return done.status == forms::CompletionStatus::Completed || fail(QStringLiteral("新立未能办理完成"));
}

bool ClerkDesk::completeRewrite(const DeskCase& c) {
  registration::PassingSpatialChecks passing;
  // Checks set in mChecks take the place of the passing ones, which lets a caller decide how the
  // spatial checks of a change or extension turn out. The right goes in as the case was prepared
  // on it and is not read again here.
  registration::ChangeCompletionRun run{
      mConn,         &mMap,    mChecks ? *mChecks : passing,
      true,          mLogPath, registration::withFinishWindow(ui::askOver(nullptr), [] { return true; }),
      openedRight(c)};
  const registration::ChangeCompletionTexts texts{c.name, c.licence, c.newLicence};
  const forms::CompletionOutcome done =
      c.work == ClerkWork::Change
          ? registration::completeRightRewrite(run, registration::changeKind(), c.serial, texts)
          : registration::completeRightRewrite(run, registration::extensionKind(), c.serial, texts);
  return done.status == forms::CompletionStatus::Completed || fail(workName(c.work) + QStringLiteral(" 未能办理完成"));
}

bool ClerkDesk::completeTransfer(const DeskCase& c) {
  // 60 is the 项目类型 with which both ways of preparing a transfer store its row.
  const registration::cessioncompletion::TransferCompletion done =
      registration::cessioncompletion::completeTransfer(mConn, c.serial, 60, openedRight(c));
  // A case taken by someone else in the meantime has its own text; otherwise the reason is the
  // database error.
  return done.ok() || fail(done.takenMeanwhile ? caserecheck::takenMeanwhileText() : done.error.message);
}

bool ClerkDesk::completeCancellation(const DeskCase& c) {
  // Unlike the other runs with a map, this one takes no spatial checks.
  registration::FinishCompletionRun run{
      mConn,         &mMap, true, mLogPath, registration::withFinishWindow(ui::askOver(nullptr), [] { return true; }),
      openedRight(c)};
  const forms::CompletionOutcome done = registration::completeCancellation(run, c.serial, c.name);
  return done.status == forms::CompletionStatus::Completed || fail(QStringLiteral("注销未能办理完成"));
}

bool ClerkDesk::completeDelineation(const DeskCase& c) {
  const db::QueryResult rows = mConn.query(
      QStringLiteral("select * from ") + schema::kDelineationTable + QStringLiteral(" where 申请序号=?"), {c.serial});
  if (!rows) return fail(rows.error().message);
  if (rows.isEmpty()) return fail(QStringLiteral("划定申请不在登记库中"));
  casestore::CaseDraft draft = storedDraft(rows.at(0));
  // The draft gets 10, the value prepare stores, whatever the row just read holds.
  draft.setProjectType(10);
  registration::PassingSpatialChecks passing;
  registration::CompletionRun run{mConn, &mMap, passing, mLogPath,
                                  registration::withFinishWindow(ui::askOver(nullptr), [] { return true; })};
  const forms::CompletionOutcome done = registration::completeDelineation(run, draft, c.serial, c.name);
  return done.status == forms::CompletionStatus::Completed || fail(QStringLiteral("划定未能办理完成"));
}
