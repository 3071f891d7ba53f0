/*
 * Builds a two-page registration screen whose checks and saving a test can steer and count. The
 * constructor makes the boxes and ties each one to a column through binder, which then fills them
 * from a record, empties them, or puts their texts into a draft. The overrides note in public
 * counters and lists what the frame asked of the screen, and flags such as checkPasses and
 * saveFails decide the answers.
 */
#include "tests/support/forms/FrameTestScreen.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/db/SchemaNames.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/EnterAsTab.h"
#include "forms/frame/PageBuilder.h"
#include "forms/frame/RegShell.h"

#include <QLineEdit>

forms::RegScreenConfig FrameTestScreen::testConfiguration(int formFlag) {
  forms::RegScreenConfig c;
  c.table = schema::kRegisterTable;
  c.formFlag = formFlag;
  c.caption = schema::kRegisterTable;
  c.browseCaption = QStringLiteral("Veltrane项目浏览");
  c.takesHandedSelection = true;
  c.helpContext = 4130;
  c.windowSize = QSizeF(10400, 8600);
  c.listColumns = {QStringLiteral("矿山名称"), QStringLiteral("申请人"), QStringLiteral("受理日期")};
  c.archiveTable = schema::kArchiveTable;
  c.pendingStatus = QStringLiteral("新立申请");
  c.selectionStatus = QStringLiteral("已登记项目编辑/浏览");
  c.pages = {{QStringLiteral("First"), QStringLiteral("第一页"), 0, QSizeF(7800, 6200)},
             {QStringLiteral("Approval"), QStringLiteral("审批表"), 1, QSizeF(7300, 6880)}};
  c.toolbar = regcommands::standardToolbar({regcommands::button(forms::RegCommand::Check)});
  c.selectionDisabledKeys = {QStringLiteral("ReadDisk")};
  return c;
}

FrameTestScreen::FrameTestScreen(forms::RegShell& shell, int formFlag)
    : forms::RegScreen(shell, testConfiguration(formFlag)) {
  forms::PageBuilder first(page(0));
  name = first.line(1400, 120, 2400, QStringLiteral("矿区名称"), 100);
  amount = first.line(1400, 480, 2400, QStringLiteral("投资额"));
  remark = first.multi(1400, 840, 4000, 900, QStringLiteral("地质报告审批情况"));
  forms::PageBuilder review(page(1));
  accepted = review.line(1400, 120, 1800, QStringLiteral("受理日期"), 12);
  // The remark box is not a QLineEdit, so it is connected on its own below and gets no
  // Enter-as-Tab.
  for (QLineEdit* box : {name, amount, accepted}) {
    forms::installEnterAsTab(box);
    connect(box, &QLineEdit::textChanged, this, &FrameTestScreen::markModified);
  }
  connect(remark, &forms::MultiLineBox::textChanged, this, &FrameTestScreen::markModified);
  // The column name decides where a value is stored, not the text given to the page builder: this
  // box was built with 矿区名称 but holds 矿山名称.
  binder.bind(name, QStringLiteral("矿山名称"));
  binder.bind(amount, QStringLiteral("投资额"), forms::BindKind::Number);
  binder.bind(remark, QStringLiteral("地质报告审批情况"));
  binder.bind(accepted, QStringLiteral("受理日期"), forms::BindKind::Date, QStringLiteral("yyyy年mm月dd日"));
}

void FrameTestScreen::Show_Rec(const db::Record& row) {
  binder.show(row);
}

void FrameTestScreen::Clear_Text() {
  binder.clear();
}

bool FrameTestScreen::Check01() {
  // Counted before the answer, so a refused check counts too.
  ++checks;
  return checkPasses;
}

bool FrameTestScreen::Save_Data(qint32& serial) {
  ++saves;
  // A forced failure is counted as a save but returns before a draft exists: nothing is stored and
  // serial keeps its value.
  if (saveFails) return false;
  casestore::CaseDraft draft;
  binder.put(draft, config().table);
  draft.setProjectType(projectType());
  return takeOutcome(storeDraft(serial, draft), serial);
}

QString FrameTestScreen::statusName() const {
  return name->text();
}

bool FrameTestScreen::Readfile(const QString& path) {
  // Only the path is noted; no file is opened.
  readPaths << path;
  return true;
}
