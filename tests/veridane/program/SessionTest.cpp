// Two sessions of the tool in one process, each logged in on a register of its own: each one's
// windows show its own register, and what one session sets, stores or traces leaves the other as
// it was.
#include "support/NextModal.h"
#include "support/RegisterDatabase.h"
#include "support/ScriptedMessages.h"

#include "common/core/db/SchemaNames.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/checks/DC_Test.h"
#include "veridane/checks/SetPic.h"
#include "veridane/editing/RecordEditor.h"
#include "veridane/history/ZS_Main.h"
#include "veridane/lists/DC_Check.h"
#include "veridane/program/Session.h"
#include "veridane/program/VeridaneAreas.h"
#include "veridane/shell/DCMain.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace veridane;

namespace {

struct Right {
  int serial;
  const char* licence;
  const char* mine;
  const char* address;
};

// A session on a register made from the staged template with the given rights (项目类型 1010), the
// check parameters of the register's program folder, and a main window with every work area.
class RegisterSession {
 public:
  RegisterSession(const QString& unitCode, const QList<Right>& rights) {
    for (const Right& right : rights)
      db.insert(schema::kRegisterTable, {{QStringLiteral("申请序号"), right.serial},
                                         {QStringLiteral("许可证号"), QString::fromUtf8(right.licence)},
                                         {QStringLiteral("项目类型"), 1010},
                                         {QStringLiteral("矿山名称"), QString::fromUtf8(right.mine)},
                                         {QStringLiteral("地址"), QString::fromUtf8(right.address)}});
    EXPECT_TRUE(db.folder().copyStaged(QStringLiteral("数据核查参数.sys")));
    EXPECT_TRUE(checks::Load_Check_Para(session.checks, db.folder().path()).ok);
    session.state.gUnitCode = unitCode;
    session.state.gMainConn = db.openSecond();
    EXPECT_TRUE(session.state.gMainConn && session.state.gMainConn->isOpen());
    window = std::make_unique<DCMain>(session.state);
    program::registerAreas(*window, session);
  }
  ~RegisterSession() {
    window.reset();
    session.state.closeAll();
  }

  /// The list window a toolbar button opened last.
  template <class List>
  List* open(const char* key) {
    window->action(QString::fromLatin1(key))->trigger();
    const QList<QMdiSubWindow*> frames = window->mdiArea()->subWindowList();
    return frames.isEmpty() ? nullptr : qobject_cast<List*>(frames.last()->widget());
  }

  NewRegDatabase db{TestEngine::SQLite};
  Session session;
  std::unique_ptr<DCMain> window;
};

template <class List>
QStringList column(List* list, int column) {
  QStringList cells;
  for (int r = 0; list && r < list->list().rowCount(); ++r) cells << list->list().cell(r, column);
  return cells;
}

constexpr int kCheckListLicence = 5;  // the check list: tick, three error counts, 申请序号, 许可证号
constexpr int kReconcileLicence = 2;  // the reconciliation list: tick, 申请序号, 许可证号

class SessionTest : public ::testing::Test {
 protected:
  ScriptedMessages::Guard messages;
  RegisterSession north{QStringLiteral("110100"),
                        {{1, "1101000110001", "北一矿", "北路"}, {2, "1101000110002", "北二矿", "南路"}}};
  RegisterSession south{QStringLiteral("120100"), {{1, "1201000110009", "南九矿", "南路"}}};
};

TEST_F(SessionTest, EachSessionsListsShowItsOwnRegister) {
  ASSERT_TRUE(north.db.skipReason().isEmpty()) << north.db.skipReason().toStdString();
  auto* northChecks = north.open<checks::DC_Test>("DCTEST");
  auto* southChecks = south.open<checks::DC_Test>("DCTEST");
  EXPECT_EQ(column(northChecks, kCheckListLicence), (QStringList{"1101000110001", "1101000110002"}));
  EXPECT_EQ(column(southChecks, kCheckListLicence), QStringList{"1201000110009"});
  EXPECT_EQ(north.session.state.gWorkMode, 2);
  EXPECT_EQ(south.session.state.gWorkMode, 2);

  // The reconciliation list of one session lays out its printed list; the other's stays untouched.
  auto* northReconcile = north.open<lists::DC_Check>("CHECK");
  EXPECT_EQ(column(northReconcile, kReconcileLicence), (QStringList{"1101000110001", "1101000110002"}));
  EXPECT_EQ(north.session.state.gWorkMode, 1);
  EXPECT_EQ(south.session.state.gWorkMode, 2);
  EXPECT_TRUE(north.session.lists.set(lists::ListKind::CheckList).inited);
  EXPECT_FALSE(south.session.lists.set(lists::ListKind::CheckList).inited);
  auto* southReconcile = south.open<lists::DC_Check>("CHECK");
  EXPECT_EQ(column(southReconcile, kReconcileLicence), QStringList{"1201000110009"});
  EXPECT_TRUE(messages.messages.shown.isEmpty()) << messages.messages.texts().join(u'|').toStdString();
}

TEST_F(SessionTest, WhatOneSessionSetsOrStoresLeavesTheOtherAsItWas) {
  ASSERT_TRUE(north.db.skipReason().isEmpty()) << north.db.skipReason().toStdString();
  auto* northChecks = north.open<checks::DC_Test>("DCTEST");
  auto* southChecks = south.open<checks::DC_Test>("DCTEST");
  ASSERT_TRUE(northChecks && southChecks);

  // A filter set in the north's settings panel: 地址 等于 南路.
  checks::SetPic* panel = northChecks->settings();
  northChecks->toolAction(QStringLiteral("PARA"))->trigger();
  panel->itemBox()->setCurrentIndex(panel->itemBox()->findText(QStringLiteral("地址")));
  emit panel->itemBox()->activated(panel->itemBox()->currentIndex());
  panel->relationBox()->setCurrentIndex(panel->relationBox()->findText(QStringLiteral("等于")));
  emit panel->relationBox()->activated(panel->relationBox()->currentIndex());
  panel->typedEdit()->setText(QStringLiteral("南路"));
  panel->button(0)->click();
  EXPECT_EQ(north.session.checks.gCheckPara[2].filterValue1, "南路");
  EXPECT_TRUE(south.session.checks.gCheckPara[2].filterValue1.isEmpty());
  EXPECT_EQ(column(northChecks, kCheckListLicence), QStringList{"1101000110002"});

  // A right stored in the south's register: only the south's list shows it after a refresh.
  south.db.insert(schema::kRegisterTable, {{QStringLiteral("申请序号"), 5},
                                           {QStringLiteral("许可证号"), QStringLiteral("1201000110005")},
                                           {QStringLiteral("项目类型"), 1010},
                                           {QStringLiteral("地址"), QStringLiteral("南路")}});
  northChecks->Load_Project_List();
  southChecks->Load_Project_List();
  EXPECT_EQ(column(northChecks, kCheckListLicence), QStringList{"1101000110002"});
  EXPECT_EQ(column(southChecks, kCheckListLicence), (QStringList{"1201000110005", "1201000110009"}));
  EXPECT_TRUE(messages.messages.shown.isEmpty()) << messages.messages.texts().join(u'|').toStdString();
}

TEST_F(SessionTest, EditorsAndHistoryWorkOnTheirOwnSession) {
  ASSERT_TRUE(north.db.skipReason().isEmpty()) << north.db.skipReason().toStdString();
  auto* southChecks = south.open<checks::DC_Test>("DCTEST");
  ASSERT_TRUE(southChecks && southChecks->list().rowCount() == 1);
  southChecks->list().setTicked(0, true);
  // The south's editor opens on the south's right.
  QString shown = QStringLiteral("none");
  onNextModal<editing::RecordEditor>([&shown](editing::RecordEditor* editor) {
    shown = editor->record().value(QStringLiteral("矿山名称")).toString();
    editor->click(QStringLiteral("EXIT"));
  });
  southChecks->openEditor();
  EXPECT_EQ(shown, "南九矿");

  // The history traced from the north's editors is the north's alone.
  bool traced = false;
  onNextModal<ZS_Main>([&traced](ZS_Main* timeline) {
    traced = true;
    timeline->reject();
  });
  north.session.editors.openHistory(north.window.get(), QStringLiteral("1101000110001"), QStringLiteral("1"), 1);
  EXPECT_TRUE(traced);
  EXPECT_EQ(north.session.history.gTraceLicence, "1101000110001");
  EXPECT_TRUE(south.session.history.gTraceLicence.isEmpty());
  EXPECT_FALSE(south.session.history.traced());
}

}  // namespace
