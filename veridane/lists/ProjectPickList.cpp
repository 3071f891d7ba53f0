/*
 * Reads the projects for a picker and decides which of them a typed filter keeps. Load_Projects
 * queries the table of the chosen kind and turns each record into a ProjectItem of ready display
 * texts, with codes already replaced by names. itemListed then works on those texts alone, so
 * filtering needs neither the connection nor the session.
 */
#include "veridane/lists/ProjectPickList.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/SearchWords.h"
#include "common/core/runtime/VbFormat.h"
#include "veridane/shell/helpers/CodeTexts.h"

#include <algorithm>

namespace veridane::lists {

namespace {

// The two texts a filter column searches.
std::pair<QString, QString> searchedTexts(const ProjectItem& item, PickColumn column) {
  switch (column) {
    case PickColumn::All:
      // Joining the fields lets the words of one search match in different fields, for instance
      // one in the mine name and another in the applicant.
      return {item.serial + item.licence + item.mineName + item.applicant + item.mineralName + item.typeText,
              item.serial + item.licence + item.typeText};
    case PickColumn::MineName:
      return {item.mineName, QString()};
    case PickColumn::Serial:
      return {item.serial, item.serial};
    case PickColumn::Licence:
      return {item.licence, item.licence};
    case PickColumn::Applicant:
      return {item.applicant, QString()};
  }
  return {};
}

db::ReadResult<ProjectItem> itemOf(const db::Record& row, const forms::ShellSession& session, const QString& status) {
  ProjectItem item;
  item.serial = db::FieldText(row, schema::kCaseSerial);
  item.licence = db::FieldText(row, schema::kLicenceNo);
  item.mineName = db::FieldText(row, schema::kMineName);
  item.applicant = db::FieldText(row, schema::kApplicant);
  item.validFrom = vb::formatText(db::FieldText(row, schema::kValidFrom), u"YYYY/MM/DD");
  item.validTo = vb::formatText(db::FieldText(row, schema::kValidTo), u"YYYY/MM/DD");
  item.area = vb::formatText(db::FieldText(row, schema::kMineArea), u"#.00");
  const auto mineral = Code_To_Text(session, schema::kMainMineral, db::FieldText(row, schema::kMainMineral));
  // A failed code lookup fails the whole item, and through Load_Projects the whole load, instead
  // of leaving a blank mineral name.
  if (!mineral) return mineral.error();
  item.mineralName = *mineral;
  item.typeText = projectTypeText(db::FieldText(row, schema::kProjectType));
  item.status = status;
  return item;
}

}  // namespace

QString projectTypeText(const QString& projectType) {
  static const QStringList kWords = {QStringLiteral("新立"), QStringLiteral("变更"), QStringLiteral("延续"),
                                     QStringLiteral("换证"), QStringLiteral("转让")};
  // For "1021" the last two characters are "21" and the digit is 2, which gives 变更. A character
  // that is not a digit yields -1 and so falls outside 1 to 5.
  const QString lastTwo = projectType.right(2);
  if (lastTwo.isEmpty()) return QStringLiteral("不详");
  const int digit = lastTwo.at(0).digitValue();
  return digit >= 1 && digit <= 5 ? kWords.at(digit - 1) : QStringLiteral("不详");
}

db::ReadResult<QList<ProjectItem>> Load_Projects(db::Connection& conn, const forms::ShellSession& session,
                                                 PickKind kind) {
  const bool registered = kind == PickKind::Registered;
  // Both tables are read through the same itemOf, so each must supply the columns it names. The
  // order of the items comes from the query; nothing sorts them afterwards.
  const QString sql =
      registered
          ? QStringLiteral("select * from %1 where 项目类型>1000 order by 有效期起 desc").arg(schema::kRegisterTable)
          : QStringLiteral("select * from %1 order by 有效期起 desc").arg(schema::kArchiveTable);
  const QString status = registered ? QStringLiteral("登记") : QStringLiteral("档案");
  QList<ProjectItem> items;
  // Keeps the error of an item that could not be built. The callback can only answer true or
  // false, so the reason has to be carried out of the loop here.
  db::DbResult named;
  db::DbResult read = conn.forEachRow(sql, [&](const db::Record& row) {
    const auto item = itemOf(row, session, status);
    named = item.error();
    if (item) items << *item;
    return item.ok();
  });
  // A failure of the query itself takes precedence; only when the reading succeeded does the
  // item's error decide. Items gathered before a failure are not returned.
  if (read) read = named;
  if (!read) return read;
  return items;
}

bool itemListed(const ProjectItem& item, PickColumn column, const QStringList& words) {
  const auto [a, b] = searchedTexts(item, column);
  // Each word is tested by itself and may occur in either text, so the order in which the words
  // were typed does not matter.
  return std::all_of(words.begin(), words.end(),
                     [&](const QString& word) { return strings::WordOccurs(a, word) || strings::WordOccurs(b, word); });
}

}  // namespace veridane::lists
