// The settings panel of the check list: the checks of 确定 in their order, what it stores, and the
// panel's reactions as a clerk meets them.
#include "support/ScriptedMessages.h"

#include "forms/shell/ShellSession.h"
#include "veridane/checks/CheckFilter.h"
#include "veridane/checks/SetPic.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace veridane;

using namespace checks;

// The first failing check supplies the message, and no value means the entry is accepted. The
// relation is asked for before any value, so an address without a relation gets the relation
// message although its text is missing too.
TEST(CheckFilter, ConfirmChecksInOrder) {
  const auto make = [](const char* item, const char* relation) {
    FilterEntry e;
    e.item = QString::fromUtf8(item);
    e.relation = QString::fromUtf8(relation);
    return e;
  };
  struct Case {
    FilterEntry entry;
    std::optional<QString> message;
  };
  // The first date is good and the second has month 13, so the refusal must come from the second
  // value.
  FilterEntry between = make("签发时间", "介于");
  between.value1 = "2005-1-9";
  between.value2 = "2005-13-1";
  // The second value stays empty here and the entry passes, since only the between relation needs
  // two dates.
  FilterEntry goodDate = make("签发时间", "小于");
  goodDate.value1 = "2005-1-9";
  // The given date is checked even when no filter is chosen, because it belongs to the cut-off
  // setting and not to the filter.
  FilterEntry badGiven = make("无条件筛选", "");
  badGiven.givenDate = true;
  badGiven.dateText = "x";
  FilterEntry typed = make("开采主矿种", "等于");
  typed.typed = "12712 铁";
  const Case cases[] = {
      {make("无条件筛选", ""), std::nullopt},
      {make("地址", ""), QStringLiteral("请选择【关系运算符】...")},
      {between, QStringLiteral("请输入【日期型数值】...")},
      {goodDate, std::nullopt},
      {make("地址", "包含"), QStringLiteral("请输入【地址】...")},
      {make("项目类型", "等于"), QStringLiteral("请选择【词典项数值】...")},
      {badGiven, QStringLiteral("指定时间输入错误...")},
      {typed, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(checkFilterEntry(c.entry), c.message) << c.entry.item.toStdString();
}

// One parameter object goes through three entries, so each step also shows what is left over from
// the step before.
TEST(CheckFilter, ConfirmStores) {
  const QDate today(2026, 12, 14);
  CheckPara p;
  p.cutOffMode = 2;
  p.cutOffDate = QDate(2020, 1, 1);
  p.filterItem = "地址";
  p.addressText = "路";
  FilterEntry e;
  // The position in the kind list is not the stored kind: position 2 is stored as 2, but position
  // 1, used further down, is stored as 0.
  e.kindPosition = 2;
  e.item = "无条件筛选";
  applyFilterEntry(e, p, today);
  EXPECT_EQ(p.registerKind, 2);
  EXPECT_EQ(p.cutOffMode, 1);  // 系统时间 with a stored given date: today
  EXPECT_EQ(p.cutOffDate, today);
  // Choosing no filter must clear the old item and address, or the earlier address filter would
  // survive.
  EXPECT_TRUE(p.filterItem.isEmpty());
  EXPECT_TRUE(p.addressText.isEmpty());

  e.kindPosition = 1;
  e.item = "经济类型";
  e.relation = "不等于";
  e.dictionaryText = "21. 私营";
  e.givenDate = true;
  e.dateText = "2024/3/1";
  e.ownAuthorityOnly = true;
  applyFilterEntry(e, p, today);
  EXPECT_EQ(p.registerKind, 0);
  // Only the code in front of the dot is stored, not the name shown behind it.
  EXPECT_EQ(p.filterValue1, "21");
  EXPECT_EQ(p.cutOffMode, 2);
  EXPECT_EQ(p.cutOffDate, QDate(2024, 3, 1));
  EXPECT_TRUE(p.ownAuthorityOnly);

  e.item = "签发时间";
  e.relation = "小于";
  e.value1 = "2005-1-9";
  e.value2 = "ignored";
  // A relation with a single value leaves the second stored value as it was, so code reading the
  // settings must look at the relation before using it.
  p.filterValue2 = "kept";
  applyFilterEntry(e, p, today);
  EXPECT_EQ(p.filterValue1, "2005-1-9");
  EXPECT_EQ(p.filterValue2, "kept");
}

TEST(SetPic, ShowsTheStoredFilterAndStoresOnConfirm) {
  forms::ShellSession session;
  // The cached names are padded to 20 characters; the panel has to trim them to show "12712 铁矿"
  // below.
  session.gMineralCache = {{1, 12712, QStringLiteral("铁矿").leftJustified(20)},
                           {1, 11001, QStringLiteral("煤").leftJustified(20)}};
  CheckPara para;
  para.registerKind = 2;
  para.filterItem = "地址";
  para.filterRelation = "包含";
  para.filterValue1 = "北路";
  para.addressText = "北路";
  para.colourMode = 1;
  SetPic panel(para, session);
  panel.Fill_Kind_Combo();
  // Filling the kind list resets the stored kind from 2 to 1, so the delineation kind has to be
  // chosen again before the confirm.
  EXPECT_EQ(para.registerKind, 1);
  EXPECT_EQ(panel.itemBox()->count(), 9);
  EXPECT_EQ(panel.itemBox()->currentText(), "地址");
  EXPECT_EQ(panel.relationBox()->currentText(), "包含");
  EXPECT_EQ(panel.typedEdit()->text(), "北路");

  // Delineations offer no 项目类型 or 经济类型.
  panel.kindBox()->setCurrentIndex(2);
  // Setting an index from code does not emit activated, so the refill that a user's choice would
  // trigger is called by hand.
  panel.Fill_Filter_Panel();
  EXPECT_EQ(panel.itemBox()->findText("经济类型"), -1);

  // The mineral search puts the first match into the input.
  panel.itemBox()->setCurrentIndex(panel.itemBox()->findText("开采主矿种"));
  emit panel.itemBox()->activated(panel.itemBox()->currentIndex());
  panel.typedEdit()->setText("铁");
  // setText does not emit textEdited either; without this line the search would not run.
  emit panel.typedEdit()->textEdited("铁");
  EXPECT_EQ(panel.mineralList()->count(), 1);
  EXPECT_EQ(panel.typedEdit()->text(), "12712 铁矿");

  // The guard must exist before confirm() shows its message, since the texts are read back from
  // it.
  ScriptedMessages::Guard guard;
  EXPECT_FALSE(panel.confirm());  // no relation yet
  EXPECT_EQ(guard.messages.texts(), QStringList{"请选择【关系运算符】..."});
  EXPECT_EQ(guard.messages.shown.value(0).title, "错误");
  panel.relationBox()->setCurrentIndex(0);
  EXPECT_TRUE(panel.confirm());
  // The confirm writes the chosen kind back over the 1 set when the list was filled.
  EXPECT_EQ(para.registerKind, 2);
  EXPECT_EQ(para.filterItem, "开采主矿种");
  EXPECT_EQ(para.filterValue1, "12712 铁矿");
  EXPECT_EQ(para.mineralText, "12712 铁矿");
}
