/*
 * Shows the text of an overlap run and lets the user print it, view the regions or repeat the
 * check on a remote register. The local run starts in the constructor, so the text is ready before
 * the window appears. Local and remote runs share runCheck, and each one replaces the text of the
 * one before. The context's pointers are borrowed and must outlive the window, since the
 * destructor still clears map layers through them.
 */
#include "veltrane/spatial/frmCdjy01.h"

#include "veltrane/spatial/MapOverlapFigures.h"
#include "veltrane/spatial/OverlapPrintout.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"
#include "forms/coords/MapContext.h"
#include "veltrane/coords/MapLayers.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

namespace spatial {

namespace {

QPushButton* button(QWidget* parent, const QString& caption, double left) {
  auto* b = new QPushButton(caption, parent);
  ui::placeInTwips(b, left, 5520, 1000, 360);
  return b;
}

}  // namespace

frmCdjy01::frmCdjy01(const OverlapWindowContext& context, const OverlapWindowInput& input, QWidget* parent)
    : QDialog(parent), mContext(context), mInput(input) {
  setWindowTitle(QStringLiteral("重叠检查结果"));
  setProperty("helpContext", kHelpContext);
  resize(ui::twipsToPixels(7400), ui::twipsToPixels(6400));
  auto* title = new QLabel(QStringLiteral("矿区范围重叠检查结果"), this);
  title->setAlignment(Qt::AlignCenter);
  title->setStyleSheet(QStringLiteral("color: red"));
  title->setFont(QFont(QStringLiteral("宋体"), 13.5));
  ui::placeInTwips(title, 240, 120, 6900, 420);
  oTxtResult = new QPlainTextEdit(this);
  oTxtResult->setObjectName(QStringLiteral("oTxtResult"));
  oTxtResult->setLineWrapMode(QPlainTextEdit::NoWrap);
  oTxtResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  oTxtResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ui::placeInTwips(oTxtResult, 240, 600, 6900, 4800);
  QPushButton* print = button(this, QStringLiteral("打印"), 240);
  QPushButton* figure = button(this, QStringLiteral("图形"), 1440);
  auto* remote = button(this, QStringLiteral("远程.."), 2640);
  remote->setToolTip(QStringLiteral("单击此按钮,连接远程服务器检查矿区范围重叠。"));
  QPushButton* quit = button(this, QStringLiteral("退出"), 6140);
  // The click handlers use the printer and the functions without testing them, so disabling these
  // buttons is what keeps a missing one from being called.
  print->setEnabled(mContext.printer != nullptr);
  figure->setEnabled(bool(mContext.showFigure));
  remote->setEnabled(bool(mContext.remoteServer));
  connect(print, &QPushButton::clicked, this, &frmCdjy01::printResult);
  connect(figure, &QPushButton::clicked, this, [this] { mContext.showFigure(this); });
  connect(remote, &QPushButton::clicked, this, &frmCdjy01::remoteCheck);
  connect(quit, &QPushButton::clicked, this, &QDialog::close);
  // A failure at this point brings up its warning before the window itself is visible.
  if (mContext.mainConn) runCheck(RegisterKind::Mining, *mContext.mainConn, true);
}

frmCdjy01::~frmCdjy01() {
  // The working layers of the check are left empty.
  if (mContext.mapContext && mContext.mapContext->library) {
    casecoords::Renew_Maplayer(*mContext.mapContext, QStringLiteral("查重临时层"));
    casecoords::Renew_Maplayer(*mContext.mapContext, QStringLiteral("临时项目"));
  }
}

void frmCdjy01::runCheck(RegisterKind kind, db::Connection& connection, bool local) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  oTxtResult->clear();
  // Without a map context the pointer stays null and the run draws nothing.
  std::unique_ptr<MapOverlapFigures> figures;
  if (mContext.mapContext) figures = std::make_unique<MapOverlapFigures>(*mContext.mapContext);
  OverlapState scratch;
  // With no shared state the run writes to a local one that is dropped on return.
  OverlapState& state = mContext.state ? *mContext.state : scratch;
  const OverlapWindowResult result =
      OverlapWindowRun::run(kind, connection, mContext.mapDb, mInput, local, state, figures.get(), mContext.regionFile);
  // The text is set even for a failed run, and the warning follows once the cursor is back to
  // normal.
  oTxtResult->setPlainText(result.text);
  QApplication::restoreOverrideCursor();
  if (result.failed) ui::notify(this, result.failureText, ui::MsgIcon::Warning, QStringLiteral("提示"));
}

QString frmCdjy01::resultText() const {
  return oTxtResult->toPlainText();
}

void frmCdjy01::printResult() {
  // Prints the box as it stands now; the box is editable, so text typed into it is printed too.
  Print_Result(*mContext.printer, oTxtResult->toPlainText(), QDate::currentDate(), mContext.paperManual, this);
}

void frmCdjy01::remoteCheck() {
  const auto [connection, kind] = mContext.remoteServer(this);
  // Paints the area the server dialog covered at once, because the check that follows blocks the
  // event loop.
  repaint();
  // Without a login the previous result stays on display.
  if (!connection) return;
  oTxtResult->clear();
  if (kind == u"采矿")
    runCheck(RegisterKind::Mining, *connection, false);
  else if (kind == u"探矿")
    runCheck(RegisterKind::Exploration, *connection, false);
  else if (kind == u"油气")
    runCheck(RegisterKind::OilGas, *connection, false);
  // The link is released after the check, and also when the kind matched none of the three and
  // nothing was run.
  if (mContext.releaseRemote) mContext.releaseRemote(this, false);
}

// Closing, accepting and rejecting a visible dialog all pass through done, so the link is released
// here on each of these ways out.
void frmCdjy01::done(int result) {
  if (mContext.releaseRemote) mContext.releaseRemote(this, true);
  QDialog::done(result);
}

}  // namespace spatial
