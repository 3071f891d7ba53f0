/*
 * Proposes, lists and checks licence serials by reading the case tables and the archive. One path
 * takes the highest stored number of each case table and goes one above; another reads the used
 * serials of a prefix and turns the gaps between them into text lines. The check of a chosen
 * number is left to licenceUse, and its outcome becomes a status with a message. Query failures
 * travel back in the results, and no state is kept between calls.
 */
#include "veltrane/registration/licence/LicenceAllocation.h"
#include "common/core/db/SchemaNames.h"

#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "veltrane/registration/licence/LicenceNo.h"
#include "veltrane/registration/licence/LicenceUse.h"

namespace registration {

namespace licenceno {

namespace {

const QString& kRegister = schema::kRegisterTable;
const QString& kArchive = schema::kArchiveTable;

// Pads to at least four digits: 12 gives "0012", while 10000 keeps its five digits.
QString serialText(int serial) {
  return vb::format(serial, u"0000");
}

// The numeric value of a number's serial, read as the 16-bit value the old screens kept.
int serialValue(const QString& number) {
  // A tail that cInt cannot convert counts as serial 0.
  return vb::cInt(vb::val(number.right(4))).value_or(0);
}

// One line of the free list: a lone serial or a run "first至last"; "" for an empty run.
QString runLine(int first, int last) {
  if (last < first) return {};
  if (first == last) return serialText(first);
  return serialText(first) + QStringLiteral("至") + serialText(last);
}

}  // namespace

const QStringList& proposalTables() {
  // The register has to stay first: nextSerial takes its candidate without comparing, so in a
  // later place it could replace a higher one already found.
  static const QStringList tables{kRegister, schema::kChangeTable, schema::kExtensionTable, schema::kTransferTable,
                                  schema::kCancellationTable};
  return tables;
}

// Each table gives its highest serial plus one, and the largest candidate wins. With 0012 in the
// register, 0015 among the changes and 0009 among the extensions, the candidates are 13, 16 and
// 10, and the proposal is "0016".
SerialProposal nextSerial(db::Connection& connection, const QString& code, const QString& year) {
  SerialProposal proposal;
  int next = 1;
  for (const QString& table : proposalTables()) {
    // The year is counted from the right end: the last seven characters of a 13-character number
    // begin with its two year digits. The descending order puts the highest serial in row 0.
    const auto rows = connection.query(
        QStringLiteral("select 许可证号 from %1 where left(right(许可证号,7),2) = ? and left(许可证号,6)=? "
                       "order by right(许可证号,4) desc")
            .arg(table),
        {year, code});
    proposal.result = rows.error();
    // One failed table ends the search with an empty serial, because a maximum over the remaining
    // tables might already be in use.
    if (!proposal.result) return proposal;
    if (rows.isEmpty()) continue;
    const QString highest = db::FieldText(rows.at(0), schema::kLicenceNo);
    // A number of another length is reported, yet its last four characters still count towards the
    // proposal.
    if (highest.size() != kLength) proposal.malformed << highest;
    const int candidate = serialValue(highest) + 1;
    if (table == kRegister || candidate > next) next = candidate;
  }
  proposal.serial = serialText(next);
  return proposal;
}

// Walks the registered serials in ascending order and describes the gap before each. With 1, 6 and
// 8 registered and 0003 archived, the gap from 1 to 6 splits into "0002" and "0004至0005", and the
// gap from 6 to 8 gives "0007". Neighbouring or repeated serials add nothing.
QStringList freeSerialLines(const QList<int>& registered, const QSet<QString>& archivedEndings) {
  QStringList lines;
  const auto archived = [&](int s) { return archivedEndings.contains(serialText(s)); };
  int previous = 0;
  for (int current : registered) {
    const int gap = current - previous;
    if (gap == 2) {
      if (!archived(previous + 1)) lines << serialText(previous + 1);
    } else if (gap > 2) {
      int lastUsed = previous;
      // The loop includes current itself. If that serial is also archived, the run before it is
      // written here and lastUsed becomes current, so the call after the loop gets an empty run
      // and nothing is listed twice.
      for (int s = previous + 1; s <= current; ++s) {
        if (!archived(s)) continue;
        if (const QString line = runLine(lastUsed + 1, s - 1); !line.isEmpty()) lines << line;
        lastUsed = s;
      }
      if (const QString line = runLine(lastUsed + 1, current - 1); !line.isEmpty()) lines << line;
    }
    previous = current;
  }
  return lines;
}

db::ReadResult<QStringList> listFreeSerials(db::Connection& connection, const QString& prefix) {
  const QString sql = QStringLiteral("select 许可证号 from %1 where left(许可证号,8) = ? order by right(许可证号,4)");
  const auto archivedRows = connection.query(sql.arg(kArchive), {prefix});
  // The register is read only when the archive could be; otherwise the archive's error is carried
  // over, so the one test below covers both queries. The ascending order of the SQL is what
  // freeSerialLines needs.
  const auto registeredRows = archivedRows ? connection.query(sql.arg(kRegister), {prefix}) : archivedRows.error();
  if (!registeredRows) return registeredRows.error();
  QSet<QString> archived;
  for (const db::Record& row : archivedRows) archived.insert(db::FieldText(row, schema::kLicenceNo).right(4));
  QList<int> registered;
  for (const db::Record& row : registeredRows) registered << serialValue(db::FieldText(row, schema::kLicenceNo));
  return freeSerialLines(registered, archived);
}

// Only the first failing part is named, in the order code, year, serial.
QString partsFault(const QString& code, const QString& year, const QString& serial) {
  QString fault;
  if (!isDigits(code, 6)) {
    fault = QStringLiteral("审批机关代码必须是六位数字。");
  } else if (!isDigits(year, 2)) {
    fault = QStringLiteral("年号必须是两位数字。");
  } else if (!isDigits(serial, 4)) {
    fault = QStringLiteral("序号必须是四位数字。");
  }
  return fault.isEmpty() ? fault : QStringLiteral("输入非法字符或长度不足!\r\n") + fault;
}

QString AcceptResult::message() const {
  switch (status) {
    case AcceptStatus::Accepted:
      return {};
    case AcceptStatus::UsedInRegister:
      return licenceUsedMessage(LicenceUse::InRegister).text;
    case AcceptStatus::UsedInArchive:
      return licenceUsedMessage(LicenceUse::InArchive).text;
    case AcceptStatus::Failed:
      break;
  }
  return result.message;
}

AcceptResult checkAccepted(db::Connection& connection, const QString& current, const QString& number) {
  // Only the serial is compared here, so changing the type digit of the case's own number needs no
  // query.
  if (current.size() == kLength && current.right(4) == number.right(4)) return {AcceptStatus::Accepted, {}};
  // The writer's own rule: the number is tested again when it is stored, under the writers' lock.
  AcceptResult out;
  // The 0 means that no row is exempt as the case's own. If the query fails, out leaves with its
  // initial status Failed and the error in result.
  const db::ReadResult<LicenceUse> use = licenceUse(connection, number, 0, true);
  out.result = use.error();
  if (!use.ok()) return out;
  switch (*use) {
    case LicenceUse::InRegister:
      out.status = AcceptStatus::UsedInRegister;
      break;
    case LicenceUse::InArchive:
      out.status = AcceptStatus::UsedInArchive;
      break;
    case LicenceUse::Free:
      out.status = AcceptStatus::Accepted;
      break;
  }
  return out;
}

}  // namespace licenceno

}  // namespace registration
