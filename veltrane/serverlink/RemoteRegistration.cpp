/*
 * Carries one licence from the local register to the server in three steps: read the rows, check
 * them locally and against the server, then write them in one transaction. SendRows holds what was
 * read, and its case digit decides which registration table was searched and whether former rows
 * are archived later. Check_Rec only returns a text, while the server steps show their own
 * messages and answer with a bool. Reg_Server repeats none of the checks, so they have to run
 * before it.
 */
#include "veltrane/serverlink/RemoteRegistration.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/Period.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/HeldMessages.h"
#include "common/core/ui/MessageService.h"

namespace serverlink {

namespace {

const QString& kRegister = schema::kRegisterTable;

// Digits without a table here give an empty name, and readSendRows then looks for no second row.
QString registrationTableOf(int digit) {
  switch (digit) {
    case 2:
      return schema::kChangeTable;
    case 3:
      return schema::kExtensionTable;
    case 6:
      return schema::kTransferTable;
    default:
      return {};
  }
}

// The tens digit of 项目类型: the first of the last two characters of its text.
int caseDigitOf(const QString& projectType) {
  // For example "1021" has four characters, the one at index 2 is "2", and the case is a change. A
  // text shorter than two characters gives 0, which has no table.
  const QString t = projectType.trimmed();
  return t.size() >= 2 ? t.at(t.size() - 2).digitValue() : 0;
}

double numberOf(const db::Record& row, const QString& field) {
  return vb::val(row.text(field));
}

// Rounding to a whole number first keeps a decimal part out of the length test in Check_Rec:
// "12345.0" counts as five characters, not seven.
QString wholeText(const db::Record& row, const QString& field) {
  return QString::number(qint64(vb::roundHalfEven(vb::val(row.text(field)))));
}

// The column may arrive as a date-time, a plain date or text, depending on what the driver
// delivers. A plain date counts from the start of its day, and only the text form can turn out
// unreadable.
std::optional<QDateTime> dateOf(const db::Record& row, const QString& field) {
  const QVariant v = row.value(field);
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
  if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
  return vb::cDateTime(row.text(field));
}

// Calendar date-times compared as written, whatever their time specs.
bool isAfter(const QDateTime& a, const QDateTime& b) {
  return a.date() != b.date() ? a.date() > b.date() : a.time() > b.time();
}

// An empty date passes; an unreadable one fails, as does one before 1949 or (when asked) after now.
bool dateFits(const db::Record& row, const QString& field, const QDateTime& now, bool notAfterNow) {
  if (row.text(field).trimmed().isEmpty()) return true;
  const std::optional<QDateTime> d = dateOf(row, field);
  return d && d->date().year() >= 1949 && !(notAfterNow && isAfter(*d, now));
}

}  // namespace

// The constant false lets the bool steps show the error and stop in a single return statement.
bool writeFailed(QWidget* parent, const db::DbResult& result) {
  ui::notify(parent, QStringLiteral("错误代码: %1\n\r%2").arg(result.nativeCode).arg(result.message),
             ui::MsgIcon::None);
  return false;
}

namespace {

// Adds a copy of a local row to a server table: column 0 the new 申请序号, the others by position.
// The server's table must have the local table's columns in the same order.
db::DbResult insertCopy(db::Connection& server, db::Connection& local, const QString& table, const db::Record& row,
                        qint64 serial) {
  // Values are bound by position, so the column lists must agree in names and in order. A
  // difference is reported before anything is inserted into this table.
  const QStringList columns = local.columns(table);
  if (server.columns(table) != columns)
    return db::DbResult::failure(QStringLiteral("服务器表[%1]的字段与本地不同").arg(table));
  QVariantList values;
  // The row must come from a "select *" on the same table, since position i of the row is taken as
  // column i. The local 申请序号 in column 0 is dropped for the server's number.
  for (int i = 0; i < columns.size(); ++i) values << (i == 0 ? QVariant(serial) : row.value(i));
  return server.insertRow(table, columns, values);
}

}  // namespace

db::ReadResult<std::optional<SendRows>> readSendRows(db::Connection& local, const QString& licenceNo) {
  const auto licence = local.query(
      QStringLiteral("select * from ") + schema::kRegisterTable + QStringLiteral(" where 许可证号=?"), {licenceNo});
  if (!licence) return licence.error();
  // An unknown licence is an empty optional and not an error, so the caller has to tell the two
  // apart.
  if (licence.isEmpty()) return std::optional<SendRows>();
  SendRows rows;
  rows.licence = licence.at(0);
  rows.caseDigit = caseDigitOf(rows.licence.text(schema::kProjectType));
  rows.registrationTable = registrationTableOf(rows.caseDigit);
  if (!rows.registrationTable.isEmpty()) {
    const auto registration =
        local.query(QStringLiteral("select * from %1 where 许可证号=?").arg(rows.registrationTable), {licenceNo});
    if (!registration) return registration.error();
    // Without a matching row this stays empty although registrationTable is set. Reg_Server tests
    // the row and not the name, and then writes the licence row alone.
    if (!registration.isEmpty()) rows.registration = registration.at(0);
  }
  return std::optional<SendRows>(rows);
}

// The tests run in a fixed order and the first failure ends them, so a row with several mistakes
// shows one message at a time.
QString Check_Rec(const db::Record& r, const QDateTime& now) {
  const auto empty = [&r](const QString& field) { return r.text(field).trimmed().isEmpty(); };
  if (empty(schema::kMineName)) return QStringLiteral("未填写[矿山名称]信息！");
  if (empty(schema::kApplicant)) return QStringLiteral("未填写[采矿权人]信息！");
  if (empty("地址")) return QStringLiteral("未填写[地址]信息！");
  if (empty("邮编")) return QStringLiteral("未填写[邮编]信息！");
  if (wholeText(r, schema::kMainMineral).size() != 5) return QStringLiteral("[开采主矿种]代码填写错误！");
  const QString economy = r.text(schema::kEconomicType).trimmed();
  // An empty code passes this test. The limit applies after rounding half to even, so 340.5
  // becomes 340 and passes, while 341 is refused.
  if ((!economy.isEmpty() && !vb::isNumeric(economy)) || vb::roundHalfEven(vb::val(economy)) > 340)
    return QStringLiteral("[经济类型]代码填写错误！");
  if (empty("法定代表人")) return QStringLiteral("[法定代表人]代码错误！");
  if (numberOf(r, QStringLiteral("设计规模")) == 0) return QStringLiteral("[设计规模]必须填写！");
  // Equal depths are refused as well, for example 0 and 0.
  if (!(numberOf(r, QStringLiteral("采深下限")) < numberOf(r, QStringLiteral("采深上限"))))
    return QStringLiteral("采深数据错误！采深上限应大于采深下限。");
  if (!(numberOf(r, schema::kMineArea) > 0)) return QStringLiteral("[矿区面积]填写错误！");
  if (!(numberOf(r, schema::kUseFee) > 0)) return QStringLiteral("[采矿权使用费]填写错误！");
  if (empty("签发")) return QStringLiteral("[签发]未填写或填写有误！");
  if (empty("审查人")) return QStringLiteral("[审查人]未填写或填写有误！");
  if (r.text(schema::kLicenceNo).size() != 13) return QStringLiteral("[许可证号]填写错误！");
  if (!dateFits(r, schema::kAcceptDate, now, true)) return QStringLiteral("[受理日期]填写错误！");
  // Both validity dates may lie in the future, so unlike the acceptance date they are not compared
  // with now.
  if (!dateFits(r, schema::kValidFrom, now, false)) return QStringLiteral("[有效期起]填写错误！");
  if (!dateFits(r, schema::kValidTo, now, false)) return QStringLiteral("[有效期止]填写错误！");
  if (!empty("签发时间")) {
    const std::optional<QDateTime> issued = dateOf(r, QStringLiteral("签发时间"));
    if (!issued || isAfter(*issued, now)) return QStringLiteral("[签发时间]填写错误！");
    // The acceptance date is needed here for the comparison. When it gives no date, the answer is
    // the issued-before-accepted text, even though dateFits lets an empty one pass above.
    const std::optional<QDateTime> accepted = dateOf(r, schema::kAcceptDate);
    if (!accepted || period::issuedBeforeAccepted(issued->date(), accepted->date()))
      return period::issuedBeforeAcceptedText();
    if (issued->date().year() < 1949) return QStringLiteral("[签发时间]填写错误！");
  }
  if (numberOf(r, schema::kProjectType) < 1000) return QStringLiteral("该项目未办理完成！");
  if (empty(schema::kAreaCoords)) return QStringLiteral("无坐标！");
  return {};
}

bool RemoteDB_Check(QWidget* parent, db::Connection& server, const db::Record& licence) {
  const QString number = licence.text(schema::kLicenceNo);
  const auto numbered = server.scalar(
      QStringLiteral("SELECT count(*) FROM ") + schema::kRegisterTable + QStringLiteral(" WHERE (许可证号=?)"),
      {number});
  if (!numbered) return writeFailed(parent, numbered.error());
  // A licence number already on the server is a final refusal, whereas a mine name found below is
  // only a question the user can answer with yes.
  if (numbered->toLongLong() > 0) {
    ui::notify(parent, QStringLiteral("在服务器采矿权数据库内许可证号《") + number + QStringLiteral("》已经存在！\n\r"),
               ui::MsgIcon::Information, QStringLiteral("错误提示"));
    return false;
  }
  const QString name = licence.text(schema::kMineName);
  const auto named = server.scalar(
      QStringLiteral("SELECT count(*) FROM ") + schema::kRegisterTable + QStringLiteral(" WHERE (矿山名称=?)"), {name});
  if (!named) return writeFailed(parent, named.error());
  if (named->toLongLong() > 0)
    return ui::askYesNo(
        parent, QStringLiteral("在服务器采矿权数据库内《") + name + QStringLiteral("》已经存在！是否替换？\n\r"),
        QStringLiteral("错误提示"), ui::MsgAnswer::Yes, ui::MsgIcon::Information);
  return true;
}

bool Reg_Server(QWidget* parent, db::Connection& server, db::Connection& local, const SendRows& rows) {
  // Locals are destroyed in reverse order. Declared before the transaction, this object outlives
  // it, so no message box waits for the user while the server's transaction is still open.
  ui::HeldMessages later;  // a failure is told after the server's transaction has ended
  db::Transaction transaction(server);
  if (!transaction.started()) return writeFailed(parent, transaction.startResult());
  const auto highest = server.scalar(QStringLiteral("select max(申请序号) from ") + schema::kRegisterTable);
  if (!highest) return writeFailed(parent, highest.error());
  // An empty register gives null and the numbering starts at 1; a highest number of 41 gives 42.
  // Both inserted rows carry this number, which ties them together on the server.
  const qint64 serial = highest->isNull() ? 1 : highest->toLongLong() + 1;
  if (db::DbResult r = insertCopy(server, local, kRegister, rows.licence, serial); !r) return writeFailed(parent, r);
  if (rows.registration) {
    if (db::DbResult r = insertCopy(server, local, rows.registrationTable, *rows.registration, serial); !r)
      return writeFailed(parent, r);
    // A transfer (6) writes its registration row but leaves the former licence's rows in the
    // register.
    if (rows.caseDigit == 2 || rows.caseDigit == 3) {
      // The former licence's rows move into the archive; the row just written is never among them.
      const QVariantList former{rows.registration->text(QStringLiteral("原许可证号")), serial};
      // The copy has to come before the delete, which removes its source rows. "select *" fills
      // the archive by position, so its columns must follow the register's order. With a new
      // number of 42, rows of the former licence numbered 17 or 30 are copied and row 42 is not.
      if (db::DbResult r =
              server.execute(QStringLiteral("insert into %1 select * from %2 where 许可证号=? and 申请序号<>?")
                                 .arg(schema::kArchiveTable, schema::kRegisterTable),
                             former);
          !r)
        return writeFailed(parent, r);
      // The same condition and the same bound values as in the copy make the delete hit the rows
      // just archived.
      if (db::DbResult r = server.execute(QStringLiteral("delete from ") + schema::kRegisterTable +
                                              QStringLiteral(" where 许可证号=? and 申请序号<>?"),
                                          former);
          !r)
        return writeFailed(parent, r);
    }
  }
  if (db::DbResult r = transaction.commit(); !r) return writeFailed(parent, r);
  return true;
}

}  // namespace serverlink
