/*
 * Loads a stored case into the shared draft and runs the new-registration completion on it, so
 * show has to come before complete.
 */
#include "tests/veltrane/shell/CompletionFixture.h"

#include "common/core/ui/MessageService.h"
#include "support/Reads.h"

void CompletionFixture::show(qint32 serial) {
  const db::Recordset rows = readRows(data.conn().query("select * from 采矿申请登记 where 申请序号=?", {serial}));
  // A failed assertion leaves only this method: the draft then still holds the case shown before.
  ASSERT_EQ(rows.rowCount(), 1);
  draft = storedDraft(rows.at(0));
}

forms::CompletionOutcome CompletionFixture::complete(qint32 serial, const QString& licence,
                                                     registration::SpatialChecks& checks, bool confirm) {
  registration::CompletionRun run{data.conn(), &map, checks, logPath(),
                                  registration::withFinishWindow(ui::askOver(nullptr), [confirm] { return confirm; })};
  // The mine name is fixed, whatever name the draft holds, and nothing here checks that serial is
  // the draft's case.
  return registration::completeNewRegistration(run, draft, serial, licence, "金山金矿");
}

int CompletionFixture::type(qint32 serial) {
  return readValue(data.conn().scalar("select 项目类型 from 采矿申请登记 where 申请序号=?", {serial})).toInt();
}
