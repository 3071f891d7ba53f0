#pragma once
// What the rights lists (数据上报 → 采矿权上报清单 / 划定矿区范围上报清单) list: the selection of the
// completed registrations or delineations, the columns of each kind and the text of every cell.
// Plain code: the window lays the rows out on pages (RightsListPages).

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace forms {
struct ShellSession;
}  // namespace forms
namespace db {
class Connection;
class Record;
}  // namespace db
namespace veridane::checks {
class CheckLookups;
}

namespace veridane::lists {

/// The two lists: the registration register 采矿申请登记 and the delineation register 划定矿区范围.
enum class RightsKind { Registration = 1, Delineation = 2 };

/// The kind a 核对矿权性质 value gives: 0 and 1 the registrations, anything else the delineations.
RightsKind rightsKindOf(qint16 registerKind);
QString rightsListTitle(RightsKind kind);

/// Every list has this many grid columns; those a kind does not use are empty and 0 mm wide.
inline constexpr int kRightsColumns = 20;

struct RightsColumn {
  QString heading;  // two-line headings hold one carriage return
  float widthMm = 0;
  bool leftAligned = false;  // body cells; the rest are centred
};

/// The kind's 20 columns in grid order.
QVector<RightsColumn> rightsColumns(RightsKind kind);

/// The selection: the completed rights (项目类型 above 1000) in ascending 有效期起, for the
/// registrations with the 仅本级 flag only the licences of the authority's own six-digit code.
struct RightsQuery {
  QString sql;
  QVariantList params;
};
RightsQuery rightsQuery(RightsKind kind, bool ownAuthorityOnly, const QString& unitCode);
/// The number of rows of that selection; the failure when it cannot be counted.
db::ReadResult<int> rightsCount(db::Connection& connection, RightsKind kind, bool ownAuthorityOnly,
                                const QString& unitCode);

// --- Cell texts ---

/// A number with two decimals at most, no trailing zeros and no trailing point ("12.50" gives
/// "12.5", "12" gives "12"); an empty text stays empty.
QString twoDecimals(const QString& number);
/// "yyyy.mm.dd～" CR "yyyy.mm.dd"; "" when either date is missing.
QString validitySpan(const QDate& from, const QDate& to);
/// Strip_Blanks: trims the text in place and returns it without blanks, carriage returns and line
/// feeds.
QString Strip_Blanks(QString& text);
/// Whether a stored value of a coded column is a glossary code (digits only) or empty, rather than the
/// words of an entry as the registration screens store them (协议出让).
bool isGlossaryCode(const QString& value);
/// The registration kind digit of a 项目类型 text: the character before the last one ('\0' when the
/// text is shorter than two characters).
QChar projectKindDigit(const QString& projectType);
/// The rights list's type name: 新立, 变更, 延续, 换证, 转让 (5 and 6) or 未知, by the kind digit (未知 for a
/// text shorter than two characters).
QString rightsTypeName(const QString& projectType);

/// The cells of one row of the list. Former licences come from the change or extension registration
/// of the licence through the lookups (LoadedCheckLookups reads each table once per list).
class RightsRowReader {
 public:
  RightsRowReader(RightsKind kind, const forms::ShellSession& session, checks::CheckLookups& lookups);
  /// The 20 cell texts of a record of the selection, `number` being its running number; the failure
  /// when a former licence or a code's text could not be read.
  db::ReadResult<QStringList> cells(const db::Record& record, int number);

 private:
  /// The former licence of a change or extension registration ("-" for other kinds and when none is
  /// registered), or the failure of its look-up.
  db::ReadResult<QString> formerLicence(const QString& projectType, const QString& licence);
  /// Code_To_Text, kept per column and value: the codes of a list repeat.
  db::ReadResult<QString> codeText(const QString& field, const QString& value);
  RightsKind mKind;
  const forms::ShellSession& mSession;
  checks::CheckLookups& mLookups;
  QHash<QString, QHash<QString, QString>> mCodeTexts;
};

/// Runs the selection on the connection and hands each row's cells to `row` in list order, numbered
/// from 1. Returns the number of rows, or the failure of the selection or of a lookup (the rows
/// handed over until then stand).
struct RightsReadResult {
  db::DbResult result;
  int rows = 0;
};
RightsReadResult readRightsRows(db::Connection& connection, const forms::ShellSession& session, RightsKind kind,
                                bool ownAuthorityOnly, const std::function<void(const QStringList&)>& row);

}  // namespace veridane::lists
