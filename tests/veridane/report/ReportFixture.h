#pragma once
// The report and merge tests' ground: a program folder holding the structure template, the tool's
// database on each engine (the editing tests' register database) and database files made from the
// template.

#include "support/Reads.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "tests/veridane/editing/EditingDatabase.h"

#include <QFile>

namespace reporttest {

inline const QString kTemplate = QStringLiteral("采矿权.SYS");

class ReportFixture : public editingtest::EditingDatabaseTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.copyStaged(kTemplate));
    EditingDatabaseTest::SetUp();
  }

  QString templatePath() const { return folder.filePath(kTemplate); }

  /// A database file made from the template, open on the returned connection.
  std::unique_ptr<db::Connection> templateCopy(const QString& name) {
    const QString path = dir.filePath(name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(templatePath(), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    auto file = std::make_unique<db::Connection>();
    EXPECT_TRUE(file->openFile(path).ok);
    return file;
  }

  static void insert(db::Connection& on, const QString& table, const QStringList& columns, const QVariantList& values) {
    const db::DbResult r = on.insertRow(table, columns, values);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
  }
  static int count(db::Connection& on, const QString& table, const QString& where = {},
                   const QVariantList& params = {}) {
    return readValue(on.scalar(QStringLiteral("select count(*) from ") + table + where, params)).toInt();
  }

  TempProgramFolder folder;
  ScriptedMessages::Guard messages;
};

}  // namespace reporttest
