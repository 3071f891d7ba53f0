// Screenshots of the new-registration screen with a case loaded, one per page, taken of the whole
// screen with ImageMagick's import. Runs only when MRR_SCREENSHOT_DIR names a folder and the program
// runs on a real display (xvfb-run with QT_QPA_PLATFORM=xcb).

#include "tests/veltrane/shell/RegFixture.h"

#include "common/gui/ui/ProgramSetup.h"
#include "forms/frame/PageHost.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScrollBar>
#include <QTest>

namespace {

// Takes pictures of the running screen for people to look at; the only thing checked is that each
// capture command succeeds. The single test stores one fully filled case and two bare ones, opens
// the working screen, goes through its tabs with a shot after each, then closes it and opens the
// read-only viewer on the same case. Each shot records the whole display, so the main window has
// to be shown and painted before the command runs.
class RegScreenshotTest : public RegFixture {
 protected:
  void addSampleCase() {
    // The coordinate text holds two blocks of four points, numbered 1 to 8 straight through. The
    // depth columns 120 and -300 repeat the limits of the first block, and the second block, 80 to
    // -200, lies within them. Keep these in step when changing the sample.
    const QVariantMap columns{
        {QStringLiteral("申请人"), QStringLiteral("湖北大冶有色金属公司")},
        {QStringLiteral("电话"), QStringLiteral("0714-8765432")},
        {QStringLiteral("地址"), QStringLiteral("湖北省大冶市新冶大道18号")},
        {QStringLiteral("邮编"), QStringLiteral("435100")},
        {QStringLiteral("项目审批机关"), QStringLiteral("湖北省发展计划委员会")},
        {QStringLiteral("批准文号"), QStringLiteral("鄂计工[2004]112号")},
        {QStringLiteral("投资额"), 1250},
        {QStringLiteral("投资额单位"), QStringLiteral("万元")},
        {QStringLiteral("注册资金"), 800},
        {QStringLiteral("注册资金单位"), QStringLiteral("万元")},
        {QStringLiteral("开户银行"), QStringLiteral("工行大冶支行 1812345678")},
        {QStringLiteral("资金来源"), QStringLiteral("自筹资金")},
        {QStringLiteral("设计年限"), 15},
        {QStringLiteral("设计规模"), 30},
        {QStringLiteral("地质报告审批情况"), QStringLiteral("省储委鄂储决字[2003]21号批准")},
        {QStringLiteral("矿石品位"), QStringLiteral("Cu 1.25%")},
        {QStringLiteral("综合回收"), QStringLiteral("金、银")},
        {QStringLiteral("开采方式"), QStringLiteral("地下开采")},
        {QStringLiteral("采矿方法"), QStringLiteral("浅孔留矿法")},
        {QStringLiteral("选矿方法"), QStringLiteral("浮选")},
        {QStringLiteral("采矿回采率"), 85},
        {QStringLiteral("矿石贫化率"), 12},
        {QStringLiteral("选矿回收率"), 90},
        {QStringLiteral("最终产品"), QStringLiteral("铜精矿，含铜20%")},
        {QStringLiteral("探矿权取得方式"), QStringLiteral("申请取得")},
        {QStringLiteral("价款处置方式"), QStringLiteral("已评估处置")},
        {QStringLiteral("采矿权取得方式"), QStringLiteral("协议出让")},
        {QStringLiteral("价款处置"), QStringLiteral("分期缴纳")},
        {QStringLiteral("应缴纳采矿权价款"), 120},
        {QStringLiteral("总储量"), 350},
        {QStringLiteral("其它主矿种"), QStringLiteral("金")},
        {QStringLiteral("探明地质储量"), QStringLiteral("矿石量420万吨")},
        {QStringLiteral("设计利用储量"), QStringLiteral("矿石量350万吨")},
        {QStringLiteral("区域坐标"),
         QStringLiteral(
             "2,4,1,114.5800,30.0500,2,114.5900,30.0500,3,114.5900,30.0400,4,114.5800,30.0400,120,-300,1号矿体,1,"
             "4,5,114.5920,30.0450,6,114.5950,30.0450,7,114.5950,30.0420,8,114.5920,30.0420,80,-200,2号矿体,1,")},
        {QStringLiteral("采深上限"), 120},
        {QStringLiteral("采深下限"), -300},
        {QStringLiteral("矿区面积"), 2.8135},
        {QStringLiteral("采矿权使用费"), 3},
        {QStringLiteral("法定代表人"), QStringLiteral("王建国")},
        {QStringLiteral("填表人"), QStringLiteral("李明")},
        {QStringLiteral("签发"), QStringLiteral("张局长")},
        {QStringLiteral("复核"), QStringLiteral("刘处长")},
        {QStringLiteral("审核"), QStringLiteral("陈科长")},
        {QStringLiteral("审查人"), QStringLiteral("赵工")},
        {QStringLiteral("审查人意见"), QStringLiteral("资料齐全，符合新立条件，同意登记。")},
        {QStringLiteral("有效期限"), QStringLiteral("10")},
        {QStringLiteral("受理日期"), QStringLiteral("2004/03/05")},
        {QStringLiteral("有效期起"), QStringLiteral("2004/05/06")},
        {QStringLiteral("有效期止"), QStringLiteral("2014/05/06")},
        {QStringLiteral("许可证号"), QStringLiteral("4200000410003")},
    };
    // The test chooses no row itself, so the pictures show the entry the screen opens on. This
    // name has to sort ahead of the other two, or a nearly empty case would be photographed.
    addApplication(3, QStringLiteral("大冶铜绿山铜矿"), 10, columns);
    addApplication(4, QStringLiteral("阳新丰山铜矿"));
    addApplication(5, QStringLiteral("黄石大广山铁矿"));
  }

  void shoot(const QString& folder, const QString& name) {
    // Twenty rounds of 20 ms give the window at least 400 ms to lay out and paint. The picture is
    // read from the display and not from the widget, so a shot taken too early would show the
    // previous page.
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents();
      QTest::qWait(20);
    }
    const QString path = QDir(folder).filePath(name);
    // execute() waits for the command to end and returns its exit code, or a negative value if it
    // could not be started or crashed. A machine without ImageMagick therefore fails here and is
    // not skipped.
    const int code =
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    EXPECT_EQ(code, 0) << path.toStdString();
  }
};

}  // namespace

TEST_F(RegScreenshotTest, EveryPageWithACaseLoaded) {
  const QString folder = qEnvironmentVariable("MRR_SCREENSHOT_DIR");
  // The offscreen platform draws to no display, so there would be nothing for the command to
  // capture. The skip comes before the folder is created and before any case is stored.
  if (folder.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_SKIP() << "set MRR_SCREENSHOT_DIR and run on a display";
  QDir().mkpath(folder);
  ui::installFontSubstitutions();
  QApplication::setFont(QFont(QStringLiteral("宋体"), 9));
  addSampleCase();
  mainWindow->setWindowTitle(QStringLiteral("Quarvex-Tessary"));
  mainWindow->setGeometry(0, 0, 1280, 1000);
  mainWindow->show();
  registration::Register* screen = registration::showRegister(*shell);
  shoot(folder, QStringLiteral("register-1-first.png"));
  const QStringList keys{QStringLiteral("Second"), QStringLiteral("Area_Range"), QStringLiteral("Approval")};
  // The first page is already taken as number 1, so counting goes on from 2:
  // register-2-second.png, register-3-area_range.png and register-4-approval.png.
  int n = 2;
  for (const QString& key : keys) {
    screen->selectTab(key);
    shoot(folder, QStringLiteral("register-%1-%2.png").arg(n++).arg(key.toLower()));
  }
  // The foot of the review page, scrolled into view.
  QScrollBar* bar = screen->pages()->vScroll();
  // The maximum is read after the page has been selected and the events have run, when the scroll
  // range belongs to the review page.
  bar->setValue(bar->maximum());
  shoot(folder, QStringLiteral("register-5-approval-bottom.png"));
  screen->selectTab(QStringLiteral("First"));
  // The window must be closed before the viewer is opened: showRegister hands back an open window
  // unchanged, and the browse flag would then have no effect.
  qobject_cast<QMdiSubWindow*>(screen->parentWidget())->close();

  // The read-only viewer a case screen opens.
  shell->browse = true;
  // The number must equal the 许可证号 given in addSampleCase, since that is how the viewer finds its
  // case.
  shell->state.querySelection = forms::RecordSelection::byLicence(QStringLiteral("4200000410003"));
  registration::Register* viewer = registration::showRegister(*shell);
  viewer->selectTab(QStringLiteral("Area_Range"));
  shoot(folder, QStringLiteral("register-6-browse.png"));
}
