/*
 * A window that lists the mining rights in arrears for a year typed by the clerk. prepareYears
 * settles the year in the box, and scan then runs the arrears search, adding a line for each row
 * reported and keeping the totals in mFigures. Printing and reminding do not search again: they
 * rebuild their rows from the texts in the list, so the column order ties all these steps
 * together.
 */
#include "veltrane/fees/tax_check.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/documents/TextListPrint.h"
#include "veltrane/fees/FeeTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace fees {

namespace {

// The texts must stand in the order that scan passes to addLine. A list shorter than five gives
// empty strings for the rest instead of an out-of-range access.
ArrearsRow rowOf(const QStringList& texts) {
  return {texts.value(0), texts.value(1), texts.value(2), texts.value(3), texts.value(4)};
}

}  // namespace

tax_check::tax_check(const FeeContext& context, std::function<void(QWidget*, const ArrearsRow&)> remind,
                     QWidget* parent)
    : FeeCheckWindow(context, bool(remind), parent), mRemind(std::move(remind)) {
  setWindowTitle(QStringLiteral("交费检查"));
  FeeCheckLayout layout;
  layout.window = {0, 0, 6090, 4485};
  layout.frame = {216, 600, 5736, 1995};
  layout.list = {120, 240, 5535, 1635};
  layout.summary = {210, 2700, 4164, 1320};
  layout.bar = {216, 4140, 4128, 216};
  layout.buttonsLeft = 4752;
  layout.buttonsTop = 2880;
  layout.buttonStep = 396;
  buildCommon(layout, QStringLiteral(" 欠缴列表 "),
              {QStringLiteral("许可证号"), QStringLiteral("采矿权人"), QStringLiteral("欠缴金额(千元)"),
               QStringLiteral("有效期"), QStringLiteral("申请序号")},
              // 采矿权人 gives up what the list lacks to show 欠缴金额(千元) whole beside its scroll bar.
              {1400, 2380, 1440, 0, 1});
  auto* caption = new QLabel(QStringLiteral("输入缴费年度："), this);
  ui::placeInTwips(caption, 420, 240, 1290, 255);
  mText1 = new QLineEdit(this);
  mText1->setMaxLength(4);
  ui::placeInTwips(mText1, 1800, 168, 888, 315);
  mText1->setText(currentYearText());
  watchYearBox(mText1);
  ui::placeInTwips(Command1(), 2976, 180, 852, 300);
  mText2->setReadOnly(true);
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

void tax_check::firstActivation() {
  mText1->setText(currentYearText());
}

bool tax_check::prepareYears() {
  const QString year = mText1->text().trimmed();
  // Blank and non-numeric years share one path below and differ only in the question asked.
  if (!year.isEmpty() && vb::isNumeric(mText1->text())) return true;
  const QString question = year.isEmpty() ? QStringLiteral("[交费年度]未输入,取当前年度?")
                                          : QStringLiteral("[交费年度]输入错误,取当前年度?");
  if (!ui::askYesNo(this, question)) {
    mText1->setFocus();
    // Returning false tells the caller that no year was settled; the clerk's text is left as it
    // was, with the focus on it.
    return false;
  }
  mText1->setText(currentYearText());
  return true;
}

void tax_check::scan() {
  mText2->clear();
  ArrearsScan scan(*mContext.connection, money::Decimal::parse(mContext.useFeeRate));
  // The year is read once; the lookups compare the box's text as typed with 缴费年度.
  const QString yearText = mText1->text();
  const auto total = scan.rightCount();
  // The number of rights sets the length of the progress display, so a failed count ends the scan
  // before any progress has started.
  if (!total.ok()) {
    ui::critical(this, db::errorText(total.error(), db::ErrorTextForm::Usual), QString());
    return;
  }
  startProgress(*total);
  // The year goes in twice: as a number, with 0 when it does not fit an integer, and as the typed
  // text for the lookups.
  mFigures = scan.run(
      vb::cInt(vb::val(yearText)).value_or(0), yearText,
      [this](const ArrearsRow& row) {
        addLine({row.licence, row.holder, row.owed, row.validity, row.serial});
      },
      [this](int handled) { return goOn(handled); });
  // The summary is written even when a read failed part way, so the figures reached so far are
  // shown before the error message.
  mText2->setPlainText(ArrearsScan::summary(mFigures));
  endProgress();
  if (!mFigures.read) ui::critical(this, db::errorText(mFigures.read, db::ErrorTextForm::Usual), QString());
  const QString unjudged = ArrearsScan::unjudgedMessage(mFigures);
  if (!unjudged.isEmpty()) ui::information(this, unjudged);
}

QList<ArrearsRow> tax_check::rows() const {
  QList<ArrearsRow> out;
  for (const QStringList& texts : lines()) out << rowOf(texts);
  return out;
}

void tax_check::printList() {
  // The desk is optional twice over: the context may have no provider, and the provider may return
  // null. Either way nothing is printed.
  documents::PrintDesk* desk = mContext.desk ? mContext.desk() : nullptr;
  if (!desk) return;
  const QStringList printed =
      ArrearsScan::printLines(mText1->text(), rows(), ArrearsScan::summary(mFigures), QDate::currentDate());
  documents::printTextList(desk->printer(), desk->paperManual(), printed, this,
                           QStringLiteral("确实要打印<采矿权使用费检查结果表>吗?"));
}

void tax_check::remind() {
  // Nothing happens without a callback or a chosen line, since there would be no row to hand over.
  if (mRemind && lineChosen()) mRemind(this, rowOf(currentLine()));
}

}  // namespace fees
