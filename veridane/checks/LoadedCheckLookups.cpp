#include "veridane/checks/LoadedCheckLookups.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "veridane/shell/helpers/CodeTexts.h"

#include <mutex>
#include <shared_mutex>
#include <thread>

namespace veridane::checks {

namespace {

QString numberKey(double n) {
  return QString::number(n, 'g', 17);
}

QString licenceKey(const QString& licence) {
  return licence.left(8) + u'\x1f' + licence.right(4);
}

// The text of a column that is not Null; nullopt for Null (a Null never equals a bound value).
std::optional<QString> textOf(const db::Record& row, const QString& column) {
  const QVariant value = row.value(column);
  if (value.isNull()) return std::nullopt;
  return db::FieldText(row, column);
}

}  // namespace

// The tables read so far, shared by the lookups of one run. Readers share the lock; a table is read
// under the exclusive lock, on the owning thread only.
class LoadedCheckLookups::Store {
 public:
  Store(db::Connection& connection, const forms::ShellSession& session)
      : connection(connection), session(session), owner(std::this_thread::get_id()) {}

  // The answer kept under `name` for `value`, or the failure of the table's read; reads the table
  // first when it is not read yet.
  template <typename Map, typename Answer, typename Read>
  db::ReadResult<Answer> find(QHash<QString, Map>& tables, const QString& name, const Answer& absent,
                              const QString& value, const Read& read) {
    {
      const std::shared_lock shared(lock);
      if (const auto known = tables.constFind(name); known != tables.constEnd()) return known->value(value, absent);
    }
    if (std::this_thread::get_id() != owner) return offThreadRead();
    const std::unique_lock exclusive(lock);
    auto known = tables.constFind(name);
    if (known == tables.constEnd()) {
      Map made;
      if (const db::DbResult r = read(made); !r) return r;
      known = tables.insert(name, std::move(made));
    }
    return known->value(value, absent);
  }

  // The district names, read on first use; an unread or failed table gives no names.
  QString districtName(const QString& code) {
    {
      const std::shared_lock shared(lock);
      if (districtsRead) return districts.value(code);
    }
    if (std::this_thread::get_id() != owner) return {};
    const std::unique_lock exclusive(lock);
    if (!districtsRead) readDistricts();
    return districts.value(code);
  }

  void readDistricts() {
    QHash<QString, QString> names;
    const db::DbResult result =
        connection.forEachRow(QStringLiteral("select 代码, 名称 from 行政区代码"), [&](const db::Record& row) {
          const std::optional<QString> code = textOf(row, QStringLiteral("代码"));
          if (code && !names.contains(*code)) names.insert(*code, db::FieldText(row, QStringLiteral("名称")));
          return true;
        });
    if (!result) return;
    districts = std::move(names);
    districtsRead = true;
  }

  db::Connection& connection;
  const forms::ShellSession& session;
  const std::thread::id owner;
  std::shared_mutex lock;
  QHash<QString, QHash<QString, int>> counts;  // by table and question
  QHash<QString, QHash<QString, CaseRows>> cases;
  QHash<QString, QString> districts;
  bool districtsRead = false;
};

LoadedCheckLookups::LoadedCheckLookups(db::Connection& connection, const forms::ShellSession& session,
                                       OverlapQuery overlap)
    : mStore(std::make_shared<Store>(connection, session)), mOverlap(std::move(overlap)) {}

LoadedCheckLookups::LoadedCheckLookups(const LoadedCheckLookups& shared, OverlapQuery overlap)
    : mStore(shared.mStore), mOverlap(std::move(overlap)) {
  // A district name has no failure to give: asked on a worker before the table is read, it would
  // pass for a code not in the table. The table is read here, on the thread that makes the workers.
  mStore->districtName(QString());
}

LoadedCheckLookups::~LoadedCheckLookups() = default;

std::optional<int> LoadedCheckLookups::count(const QString& name, const QString& sql, const Key& key,
                                             const QString& value) {
  return kept(mStore->find(mStore->counts, name, 0, value, [&](QHash<QString, int>& made) {
    // A Null never equals a bound value: it is not counted.
    return mStore->connection.forEachRow(sql, [&](const db::Record& row) {
      if (const std::optional<QString> k = key(row)) ++made[*k];
      return true;
    });
  }));
}

std::optional<int> LoadedCheckLookups::serialCount(const QString& table, const QString& serial) {
  const std::optional<double> number = serialNumber(serial);
  if (!number) return std::nullopt;
  return count(
      QStringLiteral("serial/") + table, QStringLiteral("select 申请序号 from ") + table,
      [](const db::Record& row) -> std::optional<QString> {
        const QVariant v = row.value(0);
        if (v.isNull()) return std::nullopt;
        return numberKey(v.toDouble());
      },
      numberKey(*number));
}

std::optional<int> LoadedCheckLookups::licenceCount(const QString& table, const QString& licence) {
  return count(
      QStringLiteral("licence/") + table, QStringLiteral("select 许可证号 from ") + table,
      [](const db::Record& row) -> std::optional<QString> {
        const std::optional<QString> l = textOf(row, schema::kLicenceNo);
        if (!l) return std::nullopt;
        return licenceKey(*l);
      },
      licenceKey(licence));
}

std::optional<int> LoadedCheckLookups::fieldCount(const QString& table, const QString& field, const QString& value) {
  return count(
      QStringLiteral("field/") + table + u'/' + field, QStringLiteral("select %1 from %2").arg(field, table),
      [&field](const db::Record& row) { return textOf(row, field); }, value);
}

std::optional<CaseRows> LoadedCheckLookups::caseRows(const QString& table, const QString& licence) {
  return kept(mStore->find(mStore->cases, table, CaseRows{}, licence, [&](QHash<QString, CaseRows>& rows) {
    return mStore->connection.forEachRow(QStringLiteral("select 许可证号, 原许可证号, 项目档案号 from %1").arg(table),
                                         [&](const db::Record& row) {
                                           const std::optional<QString> l = textOf(row, schema::kLicenceNo);
                                           if (!l) return true;
                                           CaseRows& found = rows[*l];
                                           if (found.count++ == 0) {
                                             found.formerLicence = db::FieldText(row, QStringLiteral("原许可证号"));
                                             found.archiveNo = db::FieldText(row, schema::kArchiveNo);
                                           }
                                           return true;
                                         });
  }));
}

QString LoadedCheckLookups::codeText(const QString& field, const QString& value) {
  // The district names are the only code texts read from the database; the others come from caches.
  if (field == schema::kDistrict) return mStore->districtName(value);
  const auto text = Code_To_Text(mStore->session, field, value);
  if (!text) lastError = text.error();
  return *text;
}

std::optional<bool> LoadedCheckLookups::overlaps(const QString& area, const QString& key, const AreaExtent& extent) {
  if (!mOverlap) return false;
  const std::optional<bool> found = mOverlap(area, key, extent);
  if (!found) lastError = db::DbResult::failure(QStringLiteral("Find_Overlap"));
  return found;
}

db::DbResult LoadedCheckLookups::preload(qint16 kind) {
  lastError = db::DbResult::success();
  mStore->districtName(QString());  // a failed read gives no district names, as a failed query does
  const bool ok = [&] {
    if (kind == 2)
      return serialCount(schema::kDelineationTable, QStringLiteral("0")) &&
             fieldCount(schema::kDelineationTable, QStringLiteral("矿区名称"), QString());
    const QString table = kind == 0 ? schema::kArchiveTable : schema::kRegisterTable;
    return serialCount(table, QStringLiteral("0")) && licenceCount(schema::kRegisterTable, QString()) &&
           licenceCount(schema::kArchiveTable, QString()) && caseRows(schema::kChangeTable, QString()) &&
           caseRows(schema::kExtensionTable, QString()) &&
           (kind != 1 || fieldCount(table, schema::kMineName, QString()));
  }();
  return ok ? db::DbResult::success() : lastError;
}

}  // namespace veridane::checks
